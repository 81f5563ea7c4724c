/*
 * Carries out the short commands that RunCommand reaches through the command table, acting on the
 * shared Editor state and, through Editor.ShellServices, on the platform. Where one function
 * serves several numbers, the number passed in picks the private buffer. Without the window or
 * shell services it needs, an operation does nothing, except that the layout toggles still flip
 * their flags.
 */
#include "editor/commands/dispatcher_ops.h"

#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/undo/undo.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

constexpr uint16_t FirstCopyCommand = 550;
constexpr uint16_t FirstPasteCommand = 560;
constexpr int EndOfInput = 26;

constexpr const char* EnglishLayout = "00000409";
constexpr const char* RussianLayout = "00000419";
constexpr const char* UkrainianLayout = "00000422";

// Buffer number of a copy or paste command, or 0 when the number is outside 1 to 5.
int SlotOf(uint16_t command, uint16_t first) {
  // 553 - 550 gives buffer 3; 550 gives 0 and 549 gives -1, both answered with 0, which callers
  // take as no buffer.
  int slot = int(command) - int(first);
  return slot >= 1 && slot <= ClipboardSlotCount ? slot : 0;
}

}  // namespace

void ExitEditor(uint16_t) {
  if (Editor.ShellServices) Editor.ShellServices->CloseMainWindow();
}

void SelectAllText(uint16_t) {
  if (Editor.EditWindow) Editor.EditWindow->SetSel(0, -1);
}

void CopyToPrivateBuffer(uint16_t command) {
  int slot = SlotOf(command, FirstCopyCommand);
  if (!slot || !Editor.EditWindow) return;
  Bytes& buffer = Editor.ClipboardSlots[size_t(slot)];
  if (SelectionLength() == 0)
    buffer.clear();
  else
    buffer = GetSelectedText();
}

void PasteFromPrivateBuffer(uint16_t command) {
  int slot = SlotOf(command, FirstPasteCommand);
  if (!slot || !Editor.EditWindow) return;
  ReplaceSelectionAsOneStep(Editor.ClipboardSlots[size_t(slot)]);
  Editor.UntrackedChanges = true;
}

// The toggles are the editor's own memory: a layout switched by other means does not move them.
void ToggleRussianLayout(uint16_t) {
  if (Editor.ShellServices)
    Editor.ShellServices->ActivateKeyboardLayout(Editor.RussianLayoutToggle ? EnglishLayout : RussianLayout);
  Editor.RussianLayoutToggle = !Editor.RussianLayoutToggle;
  // Clearing the other flag makes its next press start afresh: 603, 604, 603 gives Russian,
  // Ukrainian, Russian, not English.
  Editor.UkrainianLayoutToggle = false;
}

void ToggleUkrainianLayout(uint16_t) {
  if (Editor.ShellServices)
    Editor.ShellServices->ActivateKeyboardLayout(Editor.UkrainianLayoutToggle ? EnglishLayout : UkrainianLayout);
  Editor.UkrainianLayoutToggle = !Editor.UkrainianLayoutToggle;
  Editor.RussianLayoutToggle = false;
}

void InsertStandardInput(uint16_t) {
  if (!Editor.ShellServices || !Editor.EditWindow) return;
  Editor.WorkText.clear();
  bool failed = false;
  for (;;) {
    int c = Editor.ShellServices->ReadStandardInputChar();
    if (c == EndOfInput) break;
    // No input attached, or it broke off: what was read so far is dropped with it.
    if (c < 0) {
      failed = true;
      break;
    }
    Editor.WorkText.push_back(char(c));
  }
  // Inserting only after the loop leaves the selection untouched when a read fails; a 26 as the
  // first character replaces it with nothing.
  if (!failed) ReplaceSelectionAsOneStep(Editor.WorkText);
  Editor.WorkText.clear();
}

void ShowHelpIndex(uint16_t) {
  if (Editor.ShellServices) Editor.ShellServices->OpenHelpIndex();
}

void ShowAboutBox(uint16_t) {
  if (Editor.ShellServices) Editor.ShellServices->ShowAbout();
}

// The empty body still counts as an operation, so RunCommand returns true for these numbers.
void ConsumeKey(uint16_t) {}
