// The plain text of an RTF document, for the builds that have no rich-text control to read it.
// Pure function over bytes; any input ends in linear time without a crash.
#pragma once

#include "engine/types.h"

// Whether the text begins with the five bytes "{\rtf".
bool IsRtfText(BytesView text);

// The document's plain characters as Windows-1251 bytes; false (and `plain` untouched) when the
// text does not begin with "{\rtf".
//  - \par, \line, \sect, \page and \row end a line (13, 10); \tab, \cell and a tab give a tab;
//  - \'xx is the byte xx (the document is taken to be in Windows-1251); \uN is its Windows-1251
//    byte, the \ucN fallback characters after it being skipped, or, for a character that
//    Windows-1251 lacks, the fallback itself; \emdash, \lquote and the like their 1251 bytes;
//  - the font, colour and style tables, the information group, headers, footers, footnotes,
//    pictures, {\*...} destinations, \bin data and hidden text (\v) are skipped;
//  - reading ends where the outermost group closes; a truncated or unbalanced document gives
//    what was read up to its end.
bool RtfToPlainText(BytesView rtf, Bytes* plain);
