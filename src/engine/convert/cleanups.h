// Turning text received in a transfer form back into plain text: HTML markup, quoted-printable
// and RTF byte escapes, bare carriage returns. Pure functions over byte strings.
#pragma once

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

// Removes HTML markup: the line-break tags of the list first, then every tag ("<" up to the next
// ">", or to the end when there is none) becomes one blank, or with keepLinks its HrefExtract
// address (entities decoded) when it has one; last the entities of the text between the tags are
// decoded, so an escaped «<» or «>» stays as text. An address is not searched for tags again.
Bytes StripHtml(BytesView text, bool keepLinks);
// The same rule as the list's replacements applied one after another over the whole text, then
// the tags; slower, kept as the measure the scan of StripHtml is checked against.
Bytes StripHtmlByPasses(BytesView text, bool keepLinks);

// Decodes «=XX» and «'XX» (XX two hexadecimal digits, first the high one) into the byte they
// denote; a backslash right before an apostrophe is dropped (RTF's «\'xx»). Anything else,
// zero bytes included, is copied.
Bytes DecodeEscapes(BytesView text);

// Writes a 10 after every 13 that is not followed by one; a lone 10 is left alone.
Bytes CompleteLineBreaks(BytesView text);
