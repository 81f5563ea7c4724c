// Cut, Copy, Paste and Delete between the document and the system clipboard. The clipboard knows
// plain text and OEM text only, so the format follows Editor.CodePageMode: plain text in ANSI
// mode, OEM text in OEM and KOI8-R mode, KOI8-R bytes going through DOS 866 both ways. A
// clipboard that cannot be opened or has no text makes a command do nothing, silently.
#pragma once

#include <cstdint>

// The clipboard format of a mode: CF_TEXT for ANSI, CF_OEMTEXT otherwise.
uint32_t ClipboardFormatOfMode(uint8_t mode);

// Copy (2): the selection onto the clipboard; nothing with an empty selection. True when the
// clipboard took it.
bool CopyToClipboard();
// Paste (3): the clipboard's text in place of the selection, as one undo step.
void PasteFromClipboard();
// Delete (6): the selection goes, as one undo step.
void DeleteSelection();
// Cut (1): Copy, then Delete, only when the clipboard took the text: a failed copy must not
// lose the selection.
void CutToClipboard();

// The command-table operations 1, 2, 3 and 6.
void CutCommand(uint16_t command);
void CopyCommand(uint16_t command);
void PasteCommand(uint16_t command);
void DeleteCommand(uint16_t command);
