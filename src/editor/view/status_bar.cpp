/*
 * Composes the status bar's texts and hands them to the shell. The Show functions get the shell
 * from StatusShell, whose null for an absent bar ends them early. Only the caret part remembers
 * what it last showed, in Editor.ShownSelection; the others are set again at each call.
 */
#include "editor/view/status_bar.h"

#include <algorithm>
#include <cstdio>

#include "editor/state/state.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

Shell* StatusShell() { return Editor.StatusBarWindow ? Editor.ShellServices : nullptr; }

}  // namespace

std::string CaretPositionText(int32_t line, int32_t column) {
  char text[32];
  // Two 32-bit numbers of at most 10 digits, the colon and the terminator take 22 of the 32 bytes.
  std::snprintf(text, sizeof text, "%4u:%u", unsigned(column) + 1u, unsigned(line) + 1u);
  return text;
}

std::string KeyboardLayoutText(std::string_view layoutName) {
  if (layoutName == "00000409") return "EN";
  if (layoutName == "00000419") return "RU";
  if (layoutName == "00000422") return "Ukr";
  return std::string(layoutName);
}

void ShowCaretPositionInStatus() {
  Shell* shell = StatusShell();
  EditControl* edit = Editor.EditWindow;
  if (!shell || !edit) return;
  const CharRange selection = edit->ExGetSel();
  if (selection == Editor.ShownSelection) return;
  Editor.ShownSelection = selection;
  const int32_t line = edit->ExLineFromChar(selection.cpMin);
  // The start of the selection counts: cpMin 57 in a line that begins at 50 is column 7, shown as
  // 8.
  shell->SetStatusText(CaretPart, CaretPositionText(line, selection.cpMin - edit->LineIndex(line)), false);
}

void ShowKeyboardLayoutInStatus() {
  if (Shell* shell = StatusShell())
    shell->SetStatusText(LayoutPart, KeyboardLayoutText(shell->KeyboardLayoutName()), true);
}

void ShowCodePageInStatus() {
  Shell* shell = StatusShell();
  if (!shell) return;
  // Keeps the index into CodePageNames within range.
  const uint8_t mode = Editor.CodePageMode < CodePageModeCount ? Editor.CodePageMode : uint8_t(CodePageAnsi);
  std::string text = CodePageNames[mode];
  if (Editor.DocumentForm != FileForm::CodePage) text += std::string(" · ") + FileFormName(Editor.DocumentForm);
  shell->SetStatusText(CodePagePart, text, false);
}

void ShowInsertModeInStatus() {
  if (Shell* shell = StatusShell())
    shell->SetStatusText(InsertModePart, Editor.OverwriteMode ? "Overwrite" : "Insert", false);
}

void FillNewStatusBar() {
  ShowCodePageInStatus();
  ShowKeyboardLayoutInStatus();
}

ChildPlacement PlaceEditWindow(int width, int height, int toolbarHeight, int statusBarHeight) {
  // A height of 600 with bars of 28 and 20 leaves 552 at Y 28; a height of 30 leaves 0.
  return {0, toolbarHeight, std::max(width, 0), std::max(height - statusBarHeight - toolbarHeight, 0)};
}
