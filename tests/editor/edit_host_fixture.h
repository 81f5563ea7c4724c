// A fixture for the text control's host: the portable text control, settings in memory, a
// scripted shell and a status bar that exists, with the editor state reset around every test.
// Keys go through the editor's filter first; what the filter hands on, the helpers do as the
// platform's control does it (measured under Wine: a character goes in at the caret with no
// overwrite of its own, the character 13 of Enter makes a 13, 10 break, Backspace and Delete
// take one byte or one whole 13, 10 break).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/commands/edit_filter.h"
#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

class EditHostFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
    Editor.StatusBarWindow = &statusBar;
    UndoAllocationFailsForTesting = false;
  }
  void TearDown() override {
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
    ResetEditorState();
  }

  // A fresh, unmodified document with the selection [start, end).
  void Start(const std::string& bytes, int32_t start = 0, int32_t end = 0) {
    text.SetText(bytes);
    text.EmptyUndoBuffer();
    text.SetModify(false);
    text.SetSel(start, end);
  }
  std::string All() { return text.GetTextRange({0, -1}); }
  CharRange Selection() { return text.ExGetSel(); }

  // Characters as the keyboard delivers them: bytes of Windows-1251.
  void Type(const std::string& characters) {
    for (char c : characters) {
      TypedCharOutcome outcome = FilterTypedChar(uint8_t(c));
      if (!outcome.Consumed) ControlTakesChar(outcome.Char);
    }
  }
  void Press(EditKey key, bool ctrl = false) {
    if (FilterKeyDown(key, ctrl)) return;
    const CharRange s = text.ExGetSel();
    switch (key) {
      case EditKey::Enter: {
        TypedCharOutcome outcome = FilterTypedChar(13);
        ASSERT_FALSE(outcome.Consumed) << "the character of Enter goes to the control";
        ControlTakesChar(outcome.Char);
        break;
      }
      case EditKey::Backspace:
        if (ctrl) {
          text.SetSel(text.FindWordBreak(WB_MOVEWORDLEFT, s.cpMin), s.cpMin);
        } else if (s.cpMin == s.cpMax && s.cpMin > 0) {
          const bool isBreak = s.cpMin >= 2 && text.GetTextRange({s.cpMin - 2, s.cpMin}) == "\r\n";
          text.SetSel(s.cpMin - (isBreak ? 2 : 1), s.cpMin);
        }
        text.ReplaceSel(true, "");
        break;
      case EditKey::Delete:
        if (ctrl) {
          text.SetSel(s.cpMin, text.FindWordBreak(WB_MOVEWORDRIGHT, s.cpMin));
        } else if (s.cpMin == s.cpMax) {
          const bool isBreak = text.GetTextRange({s.cpMin, s.cpMin + 2}) == "\r\n";
          text.SetSel(s.cpMin, s.cpMin + (isBreak ? 2 : 1));
        }
        text.ReplaceSel(true, "");
        break;
      default:
        break;
    }
  }
  void Undo() { UndoLastChange(); }

  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
  int statusBar = 0;  // stands for the status bar's window: it only has to exist

 private:
  void ControlTakesChar(uint8_t ch) {
    if (ch == 13)
      text.ReplaceSel(true, "\r\n");
    else
      text.ReplaceSel(true, std::string(1, char(ch)));
  }
};
