// Turning text received in a transfer form back into plain text: HTML markup, quoted-printable
// and RTF byte escapes, bare carriage returns. Pure functions over byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/types.h"

// The HTML replacement list, in this order with case folding: the line-break tags before the
// tags go, the entities in the text that is left.
struct HtmlReplacement {
  BytesView Pattern;  // in capitals, as the folded search needs
  BytesView Replacement;
};
inline constexpr HtmlReplacement HtmlReplacementList[] = {
    {"<BR>\r\n", "\r\n"}, {"<BR>", "\r\n"}, {"<HR>", "\r\n"}, {"&QUOT;", "\""},
    {"&NBSP;", " "},      {"&AMP;", "&"},   {"&LT;", "<"},    {"&GT;", ">"},
};

// The link address of a tag's text (the bytes between "<" and ">"), followed by one blank, when
// the tag holds "HREF" in any case; otherwise returns false and leaves `tag` alone.
// Only double quotes delimit the address; single quotes and unquoted values stay in it.
bool HrefExtract(Bytes* tag);

// Removes HTML markup. A markup is what a browser reads as one (engine/convert/html_reader.h):
// a tag, "<" and a letter or "</" and a letter up to the first ">" outside its quoted attribute
// values; a comment «<!-- … -->»; a declaration «<!…>» or «<?…>». A "<" that begins none, or
// that has no ">" after it, is text. The line-break tags of the list, «<BR>» and «<HR>» exactly
// (a run of «<BR>» right before a 13, 10 leaves that 13, 10 alone), become 13, 10; every other
// markup one blank, or with keepLinks its HrefExtract address (entities decoded) when it has
// one. The entities of the list in the text between the markups are decoded, each once: an
// escaped «<» or «&» stays as text. An address is not searched for tags again.
Bytes StripHtml(BytesView text, bool keepLinks);
// The same rules in passes over the text, one for the markups, one for the line breaks, one for
// the entities; slower, kept as the measure the scan of StripHtml is checked against.
Bytes StripHtmlByPasses(BytesView text, bool keepLinks);

// What a reader of the page sees, in the bytes of `page` (CodePageAnsi, CodePageOem or
// CodePageKoi8): the markups are read as StripHtml reads them; comments and declarations leave
// nothing, nor do script and style elements with their contents (an element without its end tag
// loses only its start tag); <br>, </br> and <hr> leave 13, 10 (nothing when a line break of
// the text follows them); the tags of words and parts of words (a, b, i, span, font, ...)
// leave nothing and every other tag one blank, or with keepLinks a link's address. Every
// character reference of HTML (named, decimal, hexadecimal) whose character the page has is
// decoded once; the others stay as they are.
Bytes HtmlVisibleText(BytesView text, uint8_t page, bool keepLinks);

// How much of `pending`, the start of a longer HTML input, StripHtml (or with visibleText
// HtmlVisibleText) can clean without knowing what follows, so that the pieces cleaned one after
// another give what the whole input gives: up to after a line feed of the text or right after a
// markup, where no markup is left open before it. 0 when there is no such place yet.
size_t HtmlPieceEnd(BytesView pending, bool visibleText);

// Decodes «=XX» and «'XX» (XX two hexadecimal digits, first the high one) into the byte they
// denote; a backslash right before such an apostrophe goes with it (RTF's «\'xx»). Anything
// else, zero bytes and a «\'» without its two digits included, is copied.
Bytes DecodeEscapes(BytesView text);

// Writes a 10 after every 13 that is not followed by one; a lone 10 is left alone.
Bytes CompleteLineBreaks(BytesView text);
