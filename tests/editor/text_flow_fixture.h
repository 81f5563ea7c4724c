// A fixture for the flows that edit the document: the portable text control, settings in
// memory and a scripted shell, with the editor state reset around every test. The key helpers
// do what the text control does with the key after the editor's filter has taken its snapshot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

// Settings in memory that also keep the order of the writes, for the flows whose writes come in
// a given order.
class RecordingSettings : public MemorySettingsStore {
 public:
  bool SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) override {
    Written.emplace_back(name);
    return MemorySettingsStore::SetValue(name, type, data, createKey);
  }
  std::vector<std::string> Written;
};

class TextFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    text.ExLimitText(0x7FFFFFF0);  // the editor's limit is the machine's memory, not the control's default
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
    UndoAllocationFailsForTesting = false;
  }
  void TearDown() override {
    UndoAllocationFailsForTesting = false;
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
  void Caret(int32_t at) { text.SetSel(at, at); }

  // Keys as the editor's filter and then the control handle them.
  void Type(const std::string& characters) {
    for (char c : characters) {
      TakeUndoSnapshot(Editor.OverwriteMode ? OverwrittenChar : TypedChar, 1);
      CharRange s = text.ExGetSel();
      // Overwrite mode replaces the character under the caret, never a line break.
      if (Editor.OverwriteMode && s.cpMin == s.cpMax && s.cpMin < text.GetTextLength() &&
          text.GetTextRange({s.cpMin, s.cpMin + 1}) != "\r")
        text.SetSel(s.cpMin, s.cpMin + 1);
      text.ReplaceSel(true, std::string(1, c));
    }
  }
  void Enter() {
    TakeUndoSnapshot(TypedBreak, 2);
    text.ReplaceSel(true, "\r\n");
  }
  // Delete and Backspace take a whole 13, 10 break at once.
  void Delete() {
    TakeUndoSnapshot(DeletedChar, 0);
    CharRange s = text.ExGetSel();
    if (s.cpMin == s.cpMax) {
      int32_t n = text.GetTextRange({s.cpMin, s.cpMin + 2}) == "\r\n" ? 2 : 1;
      text.SetSel(s.cpMin, s.cpMin + n);
    }
    text.Clear();
  }
  void Backspace() {
    TakeUndoSnapshot(BackspacedChar, 0);
    CharRange s = text.ExGetSel();
    if (s.cpMin == s.cpMax) {
      if (s.cpMin == 0) return;
      int32_t n = s.cpMin >= 2 && text.GetTextRange({s.cpMin - 2, s.cpMin}) == "\r\n" ? 2 : 1;
      text.SetSel(s.cpMin - n, s.cpMin);
    }
    text.Clear();
  }

  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
};
