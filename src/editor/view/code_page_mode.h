// The code-page mode: how the document's bytes are shown (font, size, effects and character set
// of the mode, and the code page the control reads the bytes in), the menu's radio mark on the
// mode and the size commands. The mode never converts the text by itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/text/whole_text.h"
#include "platform/edit_control.h"

// Applies Editor.CodePageMode to the whole text and as the default for text typed later; leaves
// the whole text selected. The modified flag and the active keyboard layout are kept, the
// control's own one-step undo is emptied, the radio mark moves to the mode's menu item.
// A long text (LongWorkText bytes and more) shows the wait cursor and its progress while it goes
// in, and Escape stops it: the text, the mode (Editor.CodePageMode back to the control's) and
// the rest stay as they were, and the answer is false.
bool ApplyCodePageFormat();
// ApplyCodePageFormat for a whole text that is replaced by `text` at the same time, in one pass:
// afterwards the document is modified, the caret is after the text and the control's one-step
// undo brings back the text before, as streaming `text` over the whole text would leave them.
bool ApplyCodePageReplacingText(BytesView text);

// ApplyCodePageFormat with the selection and the view's top line kept, drawn once at the end.
bool ApplyCodePage();
// The menu's radio mark and the status bar's code-page part for Editor.CodePageMode.
void ShowCodePageMark();

// Commands 16, 17, 18: the mode becomes command - 16; no byte of the text changes.
void CodePageModeCommand(uint16_t command);

// Commands 49 (larger) and 50 (smaller): the current mode's height by one point (20 twips), from
// the default 200 and within 80 to 520.
void FontSizeCommand(uint16_t command);

// The code-page part of the status bar (editor/view/status_bar.h); nothing while the bar is absent.
void ShowCodePageInStatus();
