// The two frames every text conversion runs in, on the text control of Editor.EditWindow, and
// the conversion commands bound to them.
//  - TransformSelection rewrites the selected text in place; it records one undo step (a
//    replaced block, or the control's own step without the history) and also marks the
//    document as changed outside the undo history.
//  - TransformBlock rebuilds a block (the selection, or the whole text when nothing is
//    selected) in a buffer, records an undo step, streams the new block back and keeps the
//    view still; a conversion of the whole text between code pages also switches the mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/convert/formatter.h"

// Conversion codes of TransformSelection besides the case and layout codes 0-7, 9 and 15
// (engine/convert/case_layout.h).
enum : int {
  Koi8RetypeCode = 8,
  MultiReplaceCode = 10,
  ReverseMultiReplaceCode = 11,
  StripHtmlCode = 12,
  StripHtmlKeepLinksCode = 13,
  NoTransformCode = 14,
  ToTranslitCode = 16,
  FromTranslitCode = 17,
  HtmlVisibleTextCode = 18,
};

// Block commands of TransformBlock: 19-22 paragraph formatting, 27 the from-to dialog's
// conversion, 29-31 into ANSI, OEM, KOI8-R, 32 for mail (866 with the Latin H and p), 33 the
// built-in transliteration, 34 RTF to plain text, 35 =XX and \'xx codes, 36 lone carriage
// returns. firstTable and secondStep matter for 27 and 29-32 only: a table into 866 (or -1),
// then a table out of 866, 9 for the mail substitution, or -1. For 27 with UTF-8 on one side:
// firstTable FromUtf8Table and secondStep the target page, or firstTable the source page and
// secondStep IntoUtf8Step.
void TransformSelection(int code);
inline constexpr int FromUtf8Table = -2;
inline constexpr int IntoUtf8Step = -2;
// The work the table commands may spend on the restart rule beyond what is proportional to the
// text (RestartWorkAllowance); tests lower it so that an endless pair gives up at once.
extern size_t TableWorkAllowance;
void TransformBlock(uint16_t command, int firstTable, int secondStep);

// Commands 501-518: TransformSelection(command - 500), with 514 giving code 0.
void SelectionConversionCommand(uint16_t command);
// Commands 19-22 and 29-36.
void BlockConversionCommand(uint16_t command);
// Commands 100-102, k = command - 100: the first key remembers k; the same k again makes it the
// mode, another converts the text from the remembered page to page k.
void TwoKeyCodePageCommand(uint16_t command);
// The Ctrl key while a first key is pending forgets it.
void ForgetPendingCodePage();

// "IG", "FI", "LI" and "RI" as the paragraph commands use them.
FormatSettings ReadFormatSettings();
