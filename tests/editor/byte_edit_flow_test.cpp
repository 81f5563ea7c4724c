// The byte editor's flows on scripted files: the command, showing the byte at an address and
// changing it after the question.
#include <gtest/gtest.h>

#include <string>

#include "editor/state/state.h"
#include "editor/tools/byte_edit.h"
#include "support/scripted_shell.h"

namespace {

using Button = ByteDialogUpdate::Button;

// Drives the byte editor against a scripted shell that holds one six-byte file in memory. Each
// test scripts the file's state or the user's answers, calls the command or one of the two dialog
// functions, and compares the returned dialog update, the file's bytes and the recorded shell
// calls. The functions find their file through the global ByteEditPath, which SetUp fills and
// TearDown empties together with the shared editor state.
class ByteEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.ShellServices = &shell;
    ResetEditorState();
    // The length is given because the data holds a zero byte, at which a plain literal would end
    // after three bytes.
    shell.Files[Path] = std::string("MZ\x90\0\x0A\xFF", 6);
    ByteEditPath = Path;
  }
  void TearDown() override {
    // The shell is a member of the fixture, so the global pointer must not outlive the test.
    Editor.ShellServices = nullptr;
    ResetEditorState();
    ByteEditPath.clear();
  }
  static ByteDialogUpdate Shows(const char* value, Button apply) { return {true, value, apply}; }
  std::string& Bytes() { return shell.Files[Path]; }

  static constexpr const char* Path = "C:\\Program\\app.exe";
  ScriptedShell shell;
};

TEST_F(ByteEdit, TheCommandOpensTheDialogOnTheChosenFileWithItsTitle) {
  shell.ByteEditFileChoices = {Path};
  std::string seenPath;
  ByteDialogUpdate first;
  // Runs while the scripted dialog is open, the only time at which the path given to it can be
  // seen in use.
  shell.WhileByteEditDialog = [&](std::string_view path) {
    seenPath = std::string(path);
    first = ShowByteAtAddress("0");  // the address field gets the focus at once
  };
  ByteEditPath = "left over";
  EditFileBytes(43);
  EXPECT_EQ(seenPath, Path);
  EXPECT_EQ(shell.CallsStartingWith("ByteEditDialog"),
            std::vector<std::string>{"ByteEditDialog(Change byte: app.exe)"});
  EXPECT_EQ(first, Shows("4D", Button::Enable)) << "the first byte of the file";
}

TEST_F(ByteEdit, CancelInTheOpenDialogStopsWithThePathEmptied) {
  EditFileBytes(43);
  // SetUp had put a path here and no file choice is scripted, so the empty value shows that the
  // command itself cleared it.
  EXPECT_EQ(ByteEditPath, "");
  EXPECT_TRUE(shell.CallsStartingWith("ByteEditDialog").empty());
}

TEST_F(ByteEdit, ShowsEachByteAsTwoUpperCaseDigitsOrError) {
  struct Case {
    const char* Address;
    ByteDialogUpdate Update;
  };
  const Case cases[] = {
      {"0", Shows("4D", Button::Enable)},
      {"2", Shows("90", Button::Enable)},
      {"3", Shows("00", Button::Enable)},
      {"4", Shows("0A", Button::Enable)},
      {"5", Shows("FF", Button::Enable)},
      {"", Shows("4D", Button::Enable)},              // empty is address 0
      {"6", Shows("ERROR", Button::Disable)},         // equal to the size
      {"FFFFFFFF", Shows("ERROR", Button::Disable)},  // beyond it
      {"G", Shows("ERROR", Button::Disable)},         // a letter beyond F
      {"1x", Shows("ERROR", Button::Disable)},
      {"000000005", Shows("4D", Button::Enable)},  // the ninth digit does not count
  };
  // Only eight digits are read: "000000005" is eight zeros and an ignored 5, so it shows the byte
  // at address 0.
  for (const Case& c : cases) EXPECT_EQ(ShowByteAtAddress(c.Address), c.Update) << "address «" << c.Address << "»";
}

TEST_F(ByteEdit, AnEmptyOrMissingFileShowsError) {
  shell.Files[Path] = "";
  // With a size of 0 even address 0 is equal to the size, and so out of range.
  EXPECT_EQ(ShowByteAtAddress("0"), Shows("ERROR", Button::Disable));
  shell.Files.erase(Path);
  EXPECT_EQ(ShowByteAtAddress("0"), Shows("ERROR", Button::Disable));
}

TEST_F(ByteEdit, YesWritesTheLowByteOfTheValue) {
  shell.MessageBoxAnswers = {IDYES};
  // 0x1FF is cut to its low byte FF. The empty update leaves the dialog as it is, so the new byte
  // shows only after the address is read again.
  EXPECT_EQ(ApplyByteChange("1", "1FF", nullptr), ByteDialogUpdate{});
  EXPECT_EQ(Bytes(), std::string("M\xFF\x90\0\x0A\xFF", 6));
  EXPECT_EQ(shell.CallsStartingWith("MessageBox"), std::vector<std::string>{"MessageBox(TAVO2): Are you sure?"});
  EXPECT_EQ(ShowByteAtAddress("1"), Shows("FF", Button::Enable)) << "entering the address again shows the new byte";
}

TEST_F(ByteEdit, NoLeavesTheFileUntouched) {
  const std::string before = Bytes();
  shell.MessageBoxAnswers = {IDNO};
  ApplyByteChange("0", "41", nullptr);
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(shell.CallsStartingWith("WriteFileByte").empty());
}

TEST_F(ByteEdit, AnUnchangedOrInvalidValueDisablesTheButtonSilently) {
  const std::string before = Bytes();
  EXPECT_EQ(ApplyByteChange("0", "4d", nullptr), (ByteDialogUpdate{false, "", Button::Disable}));
  // 0x14D has the low byte 4D, which the file already holds at address 0, so there is nothing to
  // write.
  EXPECT_EQ(ApplyByteChange("0", "14D", nullptr), (ByteDialogUpdate{false, "", Button::Disable})) << "low 8 bits equal";
  EXPECT_EQ(ApplyByteChange("0", "ZZ", nullptr), (ByteDialogUpdate{false, "", Button::Disable}));
  EXPECT_EQ(Bytes(), before);
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox").empty()) << "nothing is asked";
}

TEST_F(ByteEdit, ApplyShowsErrorForABadAddressOrAFileThatCannotBeWritten) {
  const std::string before = Bytes();
  // Unlike showing a byte, a failed apply leaves the button's state alone.
  EXPECT_EQ(ApplyByteChange("6", "41", nullptr), Shows("ERROR", Button::Keep));
  EXPECT_EQ(ApplyByteChange("12345G78", "41", nullptr), Shows("ERROR", Button::Keep));
  shell.Attributes[Path] = FileAttributeReadOnly;
  EXPECT_EQ(ShowByteAtAddress("0"), Shows("4D", Button::Enable)) << "a read-only file can still be shown";
  EXPECT_EQ(ApplyByteChange("0", "41", nullptr), Shows("ERROR", Button::Keep));
  // Taken away again so that the next call can fail only because of the lock.
  shell.Attributes.erase(Path);
  shell.LockedFiles.insert(Path);
  EXPECT_EQ(ApplyByteChange("0", "41", nullptr), Shows("ERROR", Button::Keep));
  EXPECT_EQ(Bytes(), before);
  // Address and access are checked before the question, so the user is not asked about a change
  // that cannot be made.
  EXPECT_TRUE(shell.CallsStartingWith("MessageBox").empty());
}

}  // namespace
