// A fixture for the document and recent-file flows: the portable text control, settings in
// memory and a scripted shell whose file system holds the folder C:\Docs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/files/file_types.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

// Points the global Editor at a text control, a settings store and a shell held inside the test
// object, so a test drives the document code and reads the results back through the helpers.
// GoogleTest builds a new object for each test, runs SetUp before the body and TearDown after it.
// TearDown clears the pointers because the members die with the object.
class DocumentFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
    Editor.TextLimit = 0x7FFFFFF0;
    SetDocumentPath(UntitledName);
    FileTypeIndex = 1;
    shell.Folders = {"C:\\Docs", "C:\\Other"};
    shell.SystemMessages = {{5, "Access denied."},
                            {10, "The environment is incorrect."},
                            {23, "Data error (cyclic redundancy check)."},
                            {32, "The file is in use."},
                            {112, "There is not enough space on the disk."}};
  }
  void TearDown() override {
    // Checked before the pointers go, so a test fails on a file left open even when its own checks
    // passed.
    EXPECT_EQ(shell.OpenFileCount(), 0u) << "every file opened was closed";
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
    ResetEditorState();
    FileTypeIndex = 1;
  }

  std::string All() { return text.GetTextRange({0, -1}); }
  std::string List() { return ReadSettingString(Setting::LIST.Name, 11); }
  std::string SlotPath(int digit) { return ReadSettingString(RecentPathSetting(digit), 261); }
  int32_t SlotCaret(int digit) { return ReadSettingInt(RecentCaretSetting(digit), -1); }
  std::vector<std::string> Boxes() const { return shell.CallsStartingWith("MessageBox"); }
  std::vector<std::string> FileOperations() const {
    std::vector<std::string> lines;
    // rfind with position 0 matches at the start of the line alone. The calls keep their order, so
    // a test can check the sequence of a save.
    for (const std::string& line : shell.Calls)
      for (const char* prefix :
           {"CreateFileBeside", "FlushFile", "RemoveFile", "RenameFile", "ReplaceFileWith", "SetFileAttributesOf"})
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
};
