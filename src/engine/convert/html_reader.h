// Reading HTML as a browser finds its markup: where the tag, comment or declaration that begins
// at a "<" ends, and what the character references of the text stand for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/types.h"

enum class HtmlMarkupKind : uint8_t {
  Text,      // the "<" begins no markup and is text
  StartTag,  // "<" and a letter
  EndTag,    // "</" and a letter
  Comment,   // "<!--" up to "-->"
  Other,     // "<!", "<?" or "</" without a letter, up to the first ">"
  Unknown,   // only in a piece: the bytes after the piece decide
};

struct HtmlMarkup {
  HtmlMarkupKind Kind = HtmlMarkupKind::Text;
  size_t End = 0;  // the position after the markup's ">"
  BytesView Name;  // a tag's name as it is written (empty for the other kinds)
};

// The markups of one text, read at each "<" in turn from its start on. A "<" begins a markup
// only when a letter (a-z, A-Z), "/", "!" or "?" follows it and the markup has an end: a tag
// ends at the first ">" outside its quoted attribute values, a comment at the first "-->" after
// "<!--" (so "<!-->" is one), the others at the first ">". A tag whose quoted value never closes
// and a comment without "-->" end at the first ">" instead; a "<" without a ">" after it is text.
// The searches are remembered, so reading every "<" of a text in order takes time in proportion
// to the text.
//
// With `piece` the text is the start of a longer input: a markup the reading finds open at the
// end of the text (a "<" alone, a value whose quote has not closed yet, a comment without its
// "-->", a tag without a ">") is Unknown, since what follows decides it.
class HtmlReader {
 public:
  HtmlReader(BytesView text, bool piece) : text_(text), piece_(piece) {}
  HtmlMarkup Read(size_t open);
  // Where the raw text of a script or a style element (`name`, "script" or "style" in small
  // letters) whose start tag ends at `from` ends: the position of the "<" of its end tag,
  // «</NAME» in any case followed by a blank, "/" or ">"; the size of the text when there is none.
  size_t RawTextEnd(size_t from, BytesView name);

 private:
  // A search of one byte or pattern whose last answer is kept: the reader asks from positions
  // that only grow, so each stretch of text is looked through once.
  struct Search {
    size_t From = 1, At = 0;  // the answer At for the question from From (none yet)
  };
  size_t Next(Search& search, size_t from, BytesView pattern);
  size_t EndOfTag(size_t from);
  HtmlMarkup Ended(HtmlMarkupKind kind, size_t close) const;
  HtmlMarkup Open() const;

  BytesView text_;
  bool piece_;
  Search close_, doubleQuote_, singleQuote_, commentEnd_, endTagOpen_;
  // From where on there is no end tag of a script or a style element.
  size_t noScriptEnd_ = BytesView::npos, noStyleEnd_ = BytesView::npos;
};

// The character reference of HTML at the "&" at `at`: a named one of the standard's list (its
// case as written; an old name without its semicolon too, and in an attribute value only when
// no letter, digit or "=" follows it), or «&#» and decimal digits, or «&#x» and hexadecimal
// digits, with or without the ";". A number names the character of Unicode it gives, except the
// numbers 128-159, which name the characters of those bytes in Windows-1252 as browsers read
// them, and 0, surrogates and numbers beyond Unicode, which name none. When `page` has the
// character (both, for a name of two) their bytes are appended to out and the position after
// the reference is returned; otherwise `at`, and nothing is appended.
size_t DecodeHtmlReference(BytesView text, size_t at, uint8_t page, bool inAttribute, Bytes* out);
