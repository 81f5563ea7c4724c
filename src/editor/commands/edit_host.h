// The text control's life: what every new control is given, and the word-wrap switch, which
// re-creates the control with the other wrapping style. Creating and destroying the window is
// the platform's (EditWindowLifecycle); the rest is here, on Editor.EditWindow.
#pragma once

#include <cstdint>

#include "engine/types.h"

// The platform's side of the control's life, filled in by the host at start-up (and by tests).
struct EditWindowHooks {
  // Makes a control with Editor.WordWrap's style, sets Editor.EditWindow and configures it
  // (ConfigureEditWindow); false when it cannot be made, Editor.EditWindow then absent.
  bool (*Create)() = nullptr;
  // Destroys the control; Editor.EditWindow becomes absent.
  void (*Destroy)() = nullptr;
  // Sends the main window a size message with its client size, so the control takes its place.
  void (*LayOut)() = nullptr;
};
extern EditWindowHooks EditWindowLifecycle;

// Steps of a new control after it exists: its limit (Editor.TextLimit), its background (the
// setting "Bk", else the system's window colour), the code page's looks, insert mode, and the
// caret position shown afresh.
void ConfigureEditWindow(ColorRef systemWindowColor);

// Ctrl+W: switches Editor.WordWrap between wrapping at the window edge (0) and none (1048704),
// writes the setting "WW" and the menu check of item 25, and re-creates the control. The text,
// the selection and the modified flag come back as they were, and the undo history is kept; the
// control's own one-step undo is not. Without memory for the text nothing changes. Should the
// new control not be made, the old style is tried again so that the text is not lost.
void ToggleWordWrap();
void WordWrapCommand(uint16_t command);
