// Loading, saving, the backup copy, Save As, Insert, New and the save question, on the portable
// text control with a scripted file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/cramped_model.h"
#include "document_fixture.h"
#include "editor/commands/commands.h"
#include "editor/files/document.h"
#include "editor/text/long_work.h"
#include "editor/text/whole_text.h"
#include "editor/files/recent_files.h"
#include "editor/undo/undo.h"
#include "engine/codepages/code_page_tables.h"

namespace {

using Document = DocumentFlow;

// Many tests use this path for the document. Its folder is among those the fixture gives the
// shell, so a save can create its new file there.
const std::string Letter = "C:\\Docs\\letter.txt";

// Every byte value but 0, lone 13 and lone 10 included, and a real break.
std::string EveryByte() {
  std::string bytes;
  // The counter is an int because a byte could not reach 256 and the loop would not end. It starts
  // at 1, since the control cannot hold a zero.
  for (int b = 1; b < 256; ++b) bytes.push_back(char(b));
  // The tail holds a 13 alone before A, a 10 alone before B, 13 10 before C and the reversed 10 13
  // before D. A load or save that tidied line breaks would change at least one of them.
  return bytes + "\rA\nB\r\nC\n\rD";
}

// The rest of the title stays the same whatever the name is; an untitled document is expected
// under the name NoName.
std::string Caption(const std::string& name) { return "[" + name + "] - TAVO2.962 UMO"; }

// ---- Opening -----------------------------------------------------------------------------------

TEST_F(Document, OpenLoadsTheBytesNamesTheDocumentAndListsIt) {
  shell.Files[Letter] = "Dear friend,\r\nhello.\r\n";
  // The stored name differs from the asked path in letter case alone, so the checks can tell the
  // two apart: the caption takes this one, while DocumentPath keeps the path as it was passed.
  shell.StoredNames[Letter] = "Letter.TXT";
  // Old text, a modified mark and one undo record are left behind on purpose. Without them the
  // checks after the open would pass even if opening cleared nothing.
  text.SetText("old text");
  text.ReplaceSel(true, "!");
  Editor.UndoStore.push_back(UndoRecord{});
  ASSERT_TRUE(OpenDocument(Letter));
  EXPECT_EQ(All(), "Dear friend,\r\nhello.\r\n");
  EXPECT_FALSE(text.GetModify());
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_STREQ(Editor.DocumentPath, Letter.c_str());
  EXPECT_EQ(shell.Caption, Caption("Letter.TXT")) << "the name as the directory spells it";
  // The list is a string of slot digits, newest first; "0" says that slot 0 is the one entry. The
  // path itself is stored under the slot.
  EXPECT_EQ(List(), "0");
  EXPECT_EQ(SlotPath(0), Letter);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
}

TEST_F(Document, OpenGuessesTheCodePageAndSwitchesTheMode) {
  // Each row pairs the bytes of a file with the mode the guess must reach. Box drawing and plain
  // lower-case prose are both tried for OEM, capitals and lower-case prose for KOI-8, and pure
  // ASCII must come out as ANSI.
  struct Case {
    const char* name;
    std::string bytes;
    uint8_t mode;
  } cases[] = {
      {"C:\\Docs\\box.txt", std::string(OemBytes("╔═══╗\r\n║ Привет ║\r\n╚═══╝\r\n░▒▓ Итог ┐")), CodePageOem},
      {"C:\\Docs\\koi.txt",
       std::string(EncodeInCodePage(CodePageKoi8, "Привет, Мир! Вот Текст, Где Слова С Большой Буквы.")), CodePageKoi8},
      {"C:\\Docs\\prose.koi",
       std::string(EncodeInCodePage(CodePageKoi8, "вечером мы сидели у костра и слушали, как шумит лес за рекой.")),
       CodePageKoi8},
      {"C:\\Docs\\prose.866", std::string(OemBytes("утром выпал первый снег, и во дворе сразу стало светло и тихо.")),
       CodePageOem},
      {"C:\\Docs\\plain.txt", "Just ASCII.\r\n", CodePageAnsi},
  };
  // The files are opened one after another in the same editor, so each guess starts from the mode
  // the previous file left. The last row follows an OEM file, which shows that ASCII text goes
  // back to ANSI and does not keep the mode before it.
  for (const Case& c : cases) {
    shell.Files[c.name] = c.bytes;
    ASSERT_TRUE(OpenDocument(c.name)) << c.name;
    EXPECT_EQ(Editor.CodePageMode, c.mode) << c.name;
    EXPECT_EQ(text.GetCodePage(), c.mode) << c.name << ": the text is shown in that code page";
    EXPECT_EQ(All(), c.bytes) << c.name << ": no byte is converted";
  }
  EXPECT_EQ(shell.RadioMarkedItem, 16) << "the menu mark follows the last mode (ANSI)";
}

// The mode changes while the control is empty: a switch after the load would make the control
// take in the whole text once more (on the platform's control, seconds per megabyte).
TEST_F(Document, TheModeIsSwitchedBeforeTheTextComesIn) {
  // Notes the length of the text at each real change of mode, then passes the call on to the
  // model. A call that sets the mode already in force is not noted, so harmless repeats do not
  // disturb the check.
  struct WatchedText : TextModel {
    std::vector<int32_t> lengthsAtSwitch;
    void SetCodePage(uint8_t mode) override {
      if (mode != GetCodePage()) lengthsAtSwitch.push_back(GetTextLength());
      TextModel::SetCodePage(mode);
    }
  } watched;
  watched.ExLimitText(0x7FFFFFF0);
  Editor.EditWindow = &watched;
  // The control starts with 5000 characters. A switch made before the old text is cleared would
  // note 5000, and one made after the load would note the length of the box; the right moment
  // notes 0.
  watched.SetText(std::string(5000, 'a'));
  const std::string box = std::string(OemBytes("╔═══╗\r\n║ Итог ║\r\n╚═══╝\r\n"));
  shell.Files["C:\\Docs\\box.txt"] = box;
  ASSERT_TRUE(OpenDocument("C:\\Docs\\box.txt"));
  EXPECT_EQ(watched.GetTextRange({0, -1}), box);
  EXPECT_EQ(watched.GetCodePage(), CodePageOem);
  // The braces make a vector with one element, 0, not an empty one: exactly one switch, on an
  // empty control.
  EXPECT_EQ(watched.lengthsAtSwitch, std::vector<int32_t>{0});
  // watched is a local and dies at the end of the body, before TearDown runs, so Editor must not
  // keep pointing at it.
  Editor.EditWindow = &text;
}

// A file that is there but cannot be read is said so, with the system's reason and its name;
// a missing one fails quietly from the dialogs and is answered when the user named it.
TEST_F(Document, FilesThatCannotBeOpenedSayWhyAndLeaveEverythingAsItWas) {
  shell.Files["C:\\Docs\\held.txt"] = "held";
  shell.LockedFiles = {"C:\\Docs\\held.txt"};
  // These messages end in 13 10. The boxes expected below have a single 13 there, followed by the
  // path, so the closing break must be dropped before the name is joined on.
  shell.SystemMessages = {{2, "The system cannot find the file specified.\r\n"},
                          {5, "Access is denied.\r\n"},
                          {32, "The process cannot access the file.\r\n"}};
  text.SetText("current");
  // After SetText the caret is at the start, so this gives "!current" and sets the modified mark.
  // Every failed open below must leave both as they are.
  text.ReplaceSel(true, "!");
  SetDocumentPath(Letter);
  UpdateTitle();
  const std::string caption = shell.Caption;
  const struct {
    const char* path;
    MissingFile missing;
    const char* box;  // empty: none
  } cases[] = {
      {"C:\\Docs\\missing.txt", MissingFile::Quiet, ""},
      {"C:\\Docs\\missing.txt", MissingFile::Say, "The system cannot find the file specified.\rC:\\Docs\\missing.txt"},
      {"C:\\Docs", MissingFile::Quiet, "Access is denied.\rC:\\Docs"},
      {"C:\\Docs\\held.txt", MissingFile::Quiet, "The process cannot access the file.\rC:\\Docs\\held.txt"},
  };
  for (const auto& c : cases) {
    // Boxes reads the whole call log, so the log is emptied for each case; otherwise the boxes of
    // earlier rows would be counted again.
    shell.Calls.clear();
    EXPECT_FALSE(OpenDocument(c.path, c.missing)) << c.path;
    EXPECT_EQ(All(), "!current") << c.path;
    EXPECT_TRUE(text.GetModify()) << c.path;
    EXPECT_STREQ(Editor.DocumentPath, Letter.c_str()) << c.path;
    EXPECT_EQ(shell.Caption, caption) << c.path;
    if (*c.box)
      EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("MessageBox(TAVO2): ") + c.box}) << c.path;
    else
      EXPECT_TRUE(Boxes().empty()) << c.path;
  }
  // The list is still empty: a file that could not be opened does not enter the recent files.
  EXPECT_EQ(List(), "");

  // Insert says the same of a file it cannot read, and inserts nothing.
  shell.Calls.clear();
  shell.FileDialogAnswers = {{"C:\\Docs\\held.txt", 1}};
  InsertFile();
  EXPECT_EQ(All(), "!current");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): The process cannot access the file.\rC:\\Docs\\held.txt"});
}

// A control without the memory for the file takes nothing in: Open and Insert say so and leave
// the document, its name, its mode and its undo as they were.
TEST_F(Document, AFileTheControlHasNoRoomForChangesNothing) {
  // Refuses every request for room and writes down what was asked: the text, the mode and whether
  // the whole text is being replaced. The record shows that the question is put before anything in
  // the control changes.
  struct CrampedText : TextModel {
    std::vector<std::string> asked;
    bool HasRoomFor(std::string_view text, uint8_t mode, bool replacing) override {
      asked.push_back(std::string(text) + "|" + std::to_string(mode) + "|" + (replacing ? "all" : "part"));
      return false;
    }
  } cramped;
  cramped.ExLimitText(0x7FFFFFF0);
  Editor.EditWindow = &cramped;
  // A refusal for lack of room is reported with the message of code 8. The fixture's own messages
  // have no entry for it, so the test adds one.
  shell.SystemMessages[8] = "Not enough memory.";
  const std::string box = std::string(OemBytes("║ Итог ║"));
  shell.Files["C:\\Docs\\box.txt"] = box;
  cramped.SetText("current");
  cramped.ReplaceSel(true, "!");
  SetDocumentPath(Letter);
  UpdateTitle();
  const std::string caption = shell.Caption;
  Editor.UndoStore.push_back(UndoRecord{});
  EXPECT_FALSE(OpenDocument("C:\\Docs\\box.txt"));
  shell.FileDialogAnswers = {{"C:\\Docs\\box.txt", 1}};
  InsertFile();
  EXPECT_EQ(cramped.asked, (std::vector<std::string>{box + "|1|part", box + "|0|part"}))
      << "Open asks with the guessed mode, beside the text that stays until the new one is whole; Insert in the "
         "current mode, besides it";
  EXPECT_EQ(cramped.GetTextRange({0, -1}), "!current");
  EXPECT_TRUE(cramped.GetModify());
  EXPECT_STREQ(Editor.DocumentPath, Letter.c_str());
  EXPECT_EQ(shell.Caption, caption);
  // The guess for this file is OEM, yet the editor's mode and the control's must both still be
  // ANSI. The guess may be used to ask for room but must not be applied until the room is granted.
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
  EXPECT_EQ(cramped.GetCodePage(), CodePageAnsi);
  EXPECT_EQ(Editor.UndoStore.size(), 1u);
  EXPECT_EQ(List(), "");
  EXPECT_EQ(Boxes(), (std::vector<std::string>(2, "MessageBox(TAVO2): Not enough memory.")));
  Editor.EditWindow = &text;
}

TEST_F(Document, TheTextLimitIsTheLargestFile) {
  // The limit itself is still allowed: with 10, the file of 10 bytes opens and the file of 11 is
  // refused.
  Editor.TextLimit = 10;
  shell.Files["C:\\Docs\\ten.txt"] = "0123456789";
  shell.Files["C:\\Docs\\eleven.txt"] = "0123456789A";
  ASSERT_TRUE(OpenDocument("C:\\Docs\\ten.txt"));
  EXPECT_EQ(All(), "0123456789");
  EXPECT_FALSE(OpenDocument("C:\\Docs\\eleven.txt"));
  EXPECT_EQ(All(), "0123456789");
  EXPECT_STREQ(Editor.DocumentPath, "C:\\Docs\\ten.txt");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): The environment is incorrect."})
      << "the platform's last error, 10 when there is none";
}

TEST_F(Document, AReadErrorLeavesTheDocumentWhole) {
  // The file has 3 MiB and reading fails after the first. A loader that handed text to the control
  // as it read would have replaced the old text by the time the error came.
  shell.Files["C:\\Docs\\bad.txt"] = std::string(3 << 20, 'x');
  shell.ReadFailsAfter["C:\\Docs\\bad.txt"] = 1 << 20;
  text.SetText("my unsaved work");
  text.ReplaceSel(true, "!");
  SetDocumentPath(Letter);
  EXPECT_FALSE(OpenDocument("C:\\Docs\\bad.txt"));
  EXPECT_EQ(All(), "!my unsaved work") << "no part of the other file came in";
  EXPECT_STREQ(Editor.DocumentPath, Letter.c_str());
  EXPECT_TRUE(text.GetModify());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Data error (cyclic redundancy check)."});
}

// A file the control runs out of room for part-way is not opened: the document stays as it was,
// with its text, name, caption, steps and modified mark, and the user is told.
TEST_F(Document, AFileTheControlCannotHoldLeavesTheDocumentAsItWas) {
  CrampedModel full;
  Editor.EditWindow = &full;
  shell.SystemMessages[8] = "Not enough memory.";
  shell.Files[Letter] = "the old letter";
  shell.Files["C:\\Docs\\huge.txt"] = "far too much text";
  ASSERT_TRUE(OpenDocument(Letter));
  full.SetSel(0, 0);
  // The snapshot is taken before the edit, because undo goes back to the state it holds. It is
  // also the one step that has to outlive the failed open.
  TakeUndoSnapshot(TypedChar, 1);
  full.ReplaceSel(true, "!");
  // Room is cut after the letter is loaded, since that open has to succeed. Five is well below the
  // 17 bytes of huge.txt, so the second load cannot finish.
  full.Room = 5;
  EXPECT_FALSE(OpenDocument("C:\\Docs\\huge.txt"));
  EXPECT_EQ(full.GetTextRange({0, -1}), "!the old letter");
  EXPECT_STREQ(Editor.DocumentPath, Letter.c_str());
  EXPECT_EQ(shell.Caption, Caption("letter.txt"));
  EXPECT_TRUE(full.GetModify());
  EXPECT_EQ(Editor.UndoStore.size(), 1u) << "the letter's step still undoes the letter";
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Not enough memory."});
  EXPECT_EQ(shell.Files[Letter], "the old letter");
  // A whole-text step the control cannot hold either: the text as it was.
  const std::string longText(LongWorkText + 1000, 'a');
  // Room is lifted so that the long text can go in, then cut to 1000, so that the conversion is
  // the step that meets the shortage.
  full.Room = SIZE_MAX;
  full.SetText(longText);
  shell.Calls.clear();
  full.Room = 1000;
  full.SetSel(0, -1);
  RunCommand(30);  // the block into DOS 866
  // Comparing inside EXPECT_TRUE keeps a failure from printing two very long strings, as EXPECT_EQ
  // would.
  EXPECT_TRUE(full.GetTextRange({0, -1}) == longText);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Not enough memory."});
  Editor.EditWindow = &text;
}

TEST_F(Document, EveryByteButZeroSurvivesOpenAndSave) {
  shell.Files[Letter] = EveryByte();
  ASSERT_TRUE(OpenDocument(Letter));
  // The mark is set by hand because an edit would change the bytes that the test compares.
  text.SetModify(true);
  ASSERT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[Letter], EveryByte());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Document, ZeroBytesAreToldBeforeAnythingIsLost) {
  // The length has to be given: built from the literal alone, the string would end at the first
  // zero, after "ab". The eight bytes hold three zeros, which is the count the box names, and five
  // others, which are the text.
  shell.Files["C:\\Docs\\data.bin"] = std::string("ab\0cd\0\0e", 8);
  ASSERT_TRUE(OpenDocument("C:\\Docs\\data.bin"));
  EXPECT_EQ(All(), "abcde") << "the control holds no zero";
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "MessageBox(TAVO2): C:\\Docs\\data.bin: нулевых байтов: 3.\rВ тексте их быть не может, они "
                         "пропущены;\rперед записью поверх этого файла редактор спросит ещё раз."});
  EXPECT_EQ(shell.Files["C:\\Docs\\data.bin"], std::string("ab\0cd\0\0e", 8)) << "the file itself is untouched";
}

// The first save over a file whose zero bytes the text lost asks once more: «Нет» (the
// default) saves under a new name and keeps the file, Cancel writes nothing, «Да» writes over
// it, and from then on a save asks no more.
TEST_F(Document, TheFirstSaveOverAFileThatLostZeroBytesAsksFirst) {
  const std::string data = "C:\\Docs\\data.bin", original("ab\0cd\0\0e", 8);
  const std::string question =
      "MessageBox(TAVO2): C:\\Docs\\data.bin:\rв этом файле есть нулевые байты (3), которых нет в тексте.\r"
      "Записать текст поверх файла без них?\r«Нет» — сохранить под новым именем, а файл оставить как есть.";
  shell.Files[data] = original;
  ASSERT_TRUE(OpenDocument(data));
  text.SetModify(true);
  shell.Calls.clear();
  shell.MessageBoxAnswers = {IDCANCEL};
  // A save that went through would return true and leave the text unmodified, and that pair is
  // what fails here. The && runs the command first and reads the mark afterwards, so the mark is
  // the one the command left.
  EXPECT_FALSE(RunCommand(9) && !text.GetModify());
  EXPECT_EQ(Boxes(), std::vector<std::string>{question});
  EXPECT_EQ(shell.Files[data], original);
  EXPECT_TRUE(text.GetModify());

  shell.Calls.clear();
  shell.MessageBoxAnswers = {IDNO};
  // «Нет» leads on to the Save As dialog, so an answer for the dialog is queued too. Without it
  // the test could not reach the copy.
  shell.FileDialogAnswers = {{"C:\\Docs\\data-copy.bin", 1}};
  RunCommand(9);
  EXPECT_EQ(shell.Files[data], original) << "the file keeps its zero bytes";
  EXPECT_EQ(shell.Files["C:\\Docs\\data-copy.bin"], "abcde");
  // The copy is now the document, so later saves go to a file that never had zeros, and data.bin
  // has to be opened again for the next part.
  EXPECT_STREQ(Editor.DocumentPath, "C:\\Docs\\data-copy.bin");

  // Opened again and saved over with «Да»: the next save asks nothing.
  ASSERT_TRUE(OpenDocument(data));
  text.SetModify(true);
  shell.Calls.clear();
  shell.MessageBoxAnswers = {IDYES};
  RunCommand(9);
  EXPECT_EQ(shell.Files[data], "abcde");
  EXPECT_EQ(Boxes(), std::vector<std::string>{question});
  // After «Да» the file holds the same five bytes as the text. Nothing is left to lose, so saving
  // again must not bring the question back.
  text.SetModify(true);
  shell.Calls.clear();
  RunCommand(9);
  EXPECT_TRUE(Boxes().empty());
}

// ---- Saving ------------------------------------------------------------------------------------

// While another program holds the file locked for its rewrite (tavo2-cli does), a save asks to
// try again; Cancel writes nothing and keeps the text changed.
TEST_F(Document, AFileAnotherProgramHoldsIsNotWrittenUntilItLetsGo) {
  const std::string question = "MessageBox(TAVO2): " + Letter +
                               ":\rфайл сейчас переписывает другая программа (tavo2-cli или другой редактор), "
                               "записать его нельзя.\rПопробовать ещё раз?";
  shell.Files[Letter] = "the letter";
  ASSERT_TRUE(OpenDocument(Letter));
  text.ReplaceSel(true, "mine ");
  shell.HeldForSave = {Letter};
  // 9 is the plain save and 729 the save with a backup; both must respect the hold. Retry while
  // the file is still held leads to the same question, so the two answers give two boxes, and
  // Cancel ends the loop.
  for (uint16_t command : {uint16_t(9), uint16_t(729)}) {
    shell.Calls.clear();
    shell.MessageBoxAnswers = {IDRETRY, IDCANCEL};
    RunCommand(command);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{question, question})) << command;
    EXPECT_EQ(shell.Files[Letter], "the letter") << command;
    // The hold has to be noticed before the backup is made; otherwise 729 would leave a .BAK
    // behind for a save that never took place.
    EXPECT_EQ(shell.Files.count(Letter + ".BAK"), 0u) << command;
    EXPECT_TRUE(text.GetModify()) << command;
  }
  shell.HeldForSave.clear();
  shell.Calls.clear();
  // With the hold gone the same text is saved without a box, which shows that the cancelled
  // attempts lost none of it.
  EXPECT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[Letter], "mine the letter");
  EXPECT_TRUE(Boxes().empty());
}

// A file another program changed since the editor read or wrote it is not written over
// without a question naming it; «Нет» (the default) keeps the other program's bytes, «Да»
// writes, and from then on the file is the editor's again. F2 and F12 alike.
TEST_F(Document, AFileChangedOnDiskIsNotWrittenOverWithoutAQuestion) {
  const std::string question =
      "MessageBox(TAVO2): " + Letter +
      ":\rфайл изменён на диске другой программой после того, как редактор его открыл или сохранил.\r"
      "Записать текст поверх этих изменений?";
  shell.Files[Letter] = "the letter";
  ASSERT_TRUE(OpenDocument(Letter));
  // The caret goes to the end so that each ReplaceSel below appends: "the letter" first becomes
  // "the letter and mine".
  text.SetSel(text.GetTextLength(), text.GetTextLength());
  text.ReplaceSel(true, " and mine");
  // Unchanged on disk: no question, and a second save none either.
  ASSERT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[Letter], "the letter and mine");
  // A second change and save show that the editor also remembers the state of the file after its
  // own write. If it kept just the state from opening, it would take its own bytes for another
  // program's.
  text.ReplaceSel(true, "!");
  ASSERT_TRUE(SaveDocument());
  EXPECT_TRUE(Boxes().empty());

  // Written straight into the scripted file system, as another program would do it, so the editor
  // can learn of it only by looking at the file when it saves.
  shell.Files[Letter] = "the letter, changed elsewhere";
  for (uint16_t command : {uint16_t(9), uint16_t(729)}) {
    SCOPED_TRACE(command);
    text.ReplaceSel(true, "?");
    shell.Calls.clear();
    shell.MessageBoxAnswers = {IDNO};
    RunCommand(command);
    // A declined save must not make the editor accept the changed file as known. The question is
    // therefore due again for the second command, and once more for the save after the loop.
    EXPECT_EQ(Boxes(), std::vector<std::string>{question});
    EXPECT_EQ(shell.Files[Letter], "the letter, changed elsewhere");
    EXPECT_TRUE(text.GetModify());
  }
  shell.Calls.clear();
  shell.MessageBoxAnswers = {IDYES};
  EXPECT_TRUE(SaveDocument());
  EXPECT_EQ(Boxes(), std::vector<std::string>{question});
  EXPECT_EQ(shell.Files[Letter], All());
  shell.Calls.clear();
  text.ReplaceSel(true, ".");
  EXPECT_TRUE(SaveDocument());
  EXPECT_TRUE(Boxes().empty()) << "the file written is the editor's own again";
  // A file removed meanwhile is simply written again.
  shell.Files.erase(Letter);
  EXPECT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[Letter], All());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Document, SaveWritesANewFileAndPutsItInPlace) {
  shell.Files[Letter] = "old";
  ASSERT_TRUE(OpenDocument(Letter));
  text.SetSel(3, 3);
  text.ReplaceSel(true, " and new");
  // Opening has left calls of its own in the log; clearing it here lets the list below be exactly
  // the save's.
  shell.Calls.clear();
  ASSERT_TRUE(RunCommand(9));
  EXPECT_EQ(shell.Files[Letter], "old and new");
  EXPECT_FALSE(text.GetModify());
  // The order protects the old contents. The new text is written to a separate file in the same
  // folder and flushed, and only then takes the place of the old one, so a failure before that
  // step leaves the old file whole. The attributes are set last, on the file under its final name.
  EXPECT_EQ(FileOperations(), (std::vector<std::string>{
                                  "CreateFileBeside(C:\\Docs\\letter.txt): C:\\Docs\\~tv1.tmp",
                                  "FlushFile(C:\\Docs\\~tv1.tmp)",
                                  "ReplaceFileWith(C:\\Docs\\~tv1.tmp,C:\\Docs\\letter.txt)",
                                  "SetFileAttributesOf(C:\\Docs\\letter.txt,32)",
                              }));
  EXPECT_EQ(shell.Files.count("C:\\Docs\\~tv1.tmp"), 0u);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(shell.Caption, Caption("letter.txt")) << "a plain save does not touch the caption";
}

TEST_F(Document, AFailedSaveKeepsTheOldFile) {
  // Each row carries a function that breaks the shell in one way and the message the user must
  // then see. A lambda without captures converts to this plain pointer; Letter can be used in the
  // last row because it is not a local.
  struct Case {
    const char* name;
    void (*fault)(ScriptedShell&);
    const char* message;
  } cases[] = {
      {"full disk", [](ScriptedShell& s) { s.DiskRoom = 4; }, "There is not enough space on the disk."},
      // The file itself could be written, but no copy of its old contents can be made anywhere.
      {"read-only folder, no temporary folder",
       [](ScriptedShell& s) {
         // Both settings are needed. With the folder alone made read-only, the old contents could
         // still be copied to the temporary folder and the save could go on.
         s.ReadOnlyFolders = {"C:\\Docs"};
         s.TemporaryFolderFails = true;
       },
       "Access denied."},
      {"file held by another program", [](ScriptedShell& s) { s.LockedFiles = {Letter}; }, "The file is in use."},
  };
  for (const Case& c : cases) {
    // A new shell removes the fault of the previous row. It is assigned into the same object, so
    // Editor.ShellServices stays valid, but the folders, messages and files are lost with the old
    // value and must be set again.
    shell = ScriptedShell();
    shell.Folders = {"C:\\Docs"};
    shell.SystemMessages = {
        {5, "Access denied."}, {32, "The file is in use."}, {112, "There is not enough space on the disk."}};
    shell.Files[Letter] = "the previous contents";
    text.SetText("the new contents");
    text.ReplaceSel(true, "!");
    // The path is set without opening the file. The single box expected below also means that no
    // question about changes on disk comes up for such a document.
    SetDocumentPath(Letter);
    c.fault(shell);
    EXPECT_FALSE(SaveDocument()) << c.name;
    EXPECT_EQ(shell.Files[Letter], "the previous contents") << c.name;
    EXPECT_EQ(shell.Files.size(), 1u) << c.name << ": no new file is left behind";
    EXPECT_TRUE(text.GetModify()) << c.name;
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("MessageBox(TAVO2): ") + c.message}) << c.name;
  }
}

TEST_F(Document, AReadOnlyFileIsAskedAboutAndStaysReadOnly) {
  const std::string path = "C:\\Docs\\ro.txt";
  shell.Files[path] = "old";
  // A second attribute stands beside read-only, so the checks can see that the whole set comes
  // back and not just the one bit.
  shell.Attributes[path] = FileAttributeReadOnly | FileAttributeArchive;
  SetDocumentPath(path);
  text.SetText("new");
  text.ReplaceSel(true, "!");

  shell.MessageBoxAnswers = {IDNO};
  EXPECT_FALSE(SaveDocument());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): C:\\Docs\\ro.txt: READ ONLY!\rOverwrite?"});
  EXPECT_EQ(shell.Files[path], "old");
  EXPECT_TRUE(text.GetModify());
  EXPECT_TRUE(FileOperations().empty()) << "nothing is written";

  shell.MessageBoxAnswers = {IDYES};
  EXPECT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[path], "!new");
  EXPECT_EQ(shell.Attributes[path], FileAttributeReadOnly | FileAttributeArchive) << "read-only again";

  // A replacement that fails puts the attribute back as well.
  text.ReplaceSel(true, "?");
  // The file is locked only now, after a good save. The user agrees to overwrite, so the failure
  // comes later, at the replacement, when the attributes may already have been changed and have to
  // be put back.
  shell.LockedFiles = {path};
  shell.MessageBoxAnswers = {IDYES};
  EXPECT_FALSE(SaveDocument());
  EXPECT_EQ(shell.Files[path], "!new");
  EXPECT_EQ(shell.Attributes[path], FileAttributeReadOnly | FileAttributeArchive);
}

TEST_F(Document, SaveWithBackupKeepsThePreviousContents) {
  const std::string notes = "C:\\Docs\\notes.txt";
  shell.Files[notes] = "version 2";
  // The attribute serves two checks: it must go with the old contents to the backup, and it must
  // not raise the overwrite question, because F12 moves the old file and does not write over it.
  shell.Attributes[notes] = FileAttributeReadOnly | FileAttributeArchive;
  shell.Files[notes + ".BAK"] = "version 1";
  SetDocumentPath(notes);
  text.SetText("version 3");
  ASSERT_TRUE(RunCommand(729)) << "F12 saves even an unmodified text";
  // The contents move on by one: version 3 takes the name, version 2 becomes the backup and
  // version 1 is gone.
  EXPECT_EQ(shell.Files[notes], "version 3");
  EXPECT_EQ(shell.Files[notes + ".BAK"], "version 2") << "the older backup is replaced";
  EXPECT_EQ(shell.Attributes[notes + ".BAK"], FileAttributeReadOnly | FileAttributeArchive) << "the backup keeps them";
  EXPECT_EQ(shell.Attributes[notes], FileAttributeArchive) << "a fresh file";
  EXPECT_TRUE(Boxes().empty()) << "no read-only question for a file that was moved away";

  // A document that has no file yet gets one, and no backup.
  const std::string fresh = "C:\\Docs\\fresh.txt";
  SetDocumentPath(fresh);
  EXPECT_TRUE(SaveWithBackup());
  EXPECT_EQ(shell.Files[fresh], "version 3");
  EXPECT_EQ(shell.Files.count(fresh + ".BAK"), 0u);
}

TEST_F(Document, AFailedBackupSaveTouchesNeitherFile) {
  const std::string notes = "C:\\Docs\\notes.txt";
  shell.Files[notes] = "version 2";
  shell.Files[notes + ".BAK"] = "version 1";
  // Room for 3 cannot take the nine bytes of "version 3". Since version 1 must still be in the
  // backup afterwards, the new text has to be written in full before either old file is moved.
  shell.DiskRoom = 3;
  SetDocumentPath(notes);
  text.SetText("version 3");
  EXPECT_FALSE(SaveWithBackup());
  EXPECT_EQ(shell.Files[notes], "version 2");
  EXPECT_EQ(shell.Files[notes + ".BAK"], "version 1");
  EXPECT_EQ(shell.Files.size(), 2u);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(Document, SaveOnAnUntitledDocumentIsSaveAs) {
  text.SetText("draft");
  text.ReplaceSel(true, "!");
  for (uint16_t command : {9, 729}) {
    shell.FileDialogAnswers = {{}};  // Cancel
    RunCommand(command);
    // back() takes the newest dialog, since the log keeps the one from the first round. The dialog
    // is offered the untitled name and the type index 1 that the fixture set.
    EXPECT_EQ(shell.CallsStartingWith("FileDialog").back(), "FileDialog(SaveAs,NoName,1)") << command;
    EXPECT_EQ(shell.Files.size(), 0u) << command << ": nothing is written";
    EXPECT_TRUE(DocumentIsUntitled());
  }
}

TEST_F(Document, SaveAsNamesTheDocumentAndAppendsTheDefaultExtension) {
  shell.Files[Letter] = "letter";
  ASSERT_TRUE(OpenDocument(Letter));
  text.ReplaceSel(true, "my ");
  // The edit is already made; this call is there to put a record in the store, so that finding it
  // empty after Save As means something.
  TakeUndoSnapshot(TypedChar, 1);
  // The chosen path has no extension, so the one belonging to type 4 is added and the document
  // becomes copy.htm. The dialog's path alone is thus not the final name.
  shell.FileDialogAnswers = {{"C:\\Other\\copy", 4}};
  shell.Calls.clear();
  ASSERT_TRUE(SaveDocumentAs());
  EXPECT_EQ(shell.CallsStartingWith("FileDialog"),
            std::vector<std::string>{"FileDialog(SaveAs,C:\\Docs\\letter.txt,1)"});
  EXPECT_STREQ(Editor.DocumentPath, "C:\\Other\\copy.htm");
  EXPECT_EQ(shell.Files["C:\\Other\\copy.htm"], "my letter");
  EXPECT_EQ(shell.Files[Letter], "letter");
  EXPECT_EQ(FileTypeIndex, 4) << "the next dialog starts with the type chosen";
  EXPECT_EQ(shell.Caption, Caption("copy.htm"));
  // The copy has taken slot 1 and stands first; letter.txt keeps slot 0 and is now second. Slots
  // do not move, only their order in the list does.
  EXPECT_EQ(List(), "10");
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_FALSE(text.GetModify());

  shell.FileDialogAnswers = {{"C:\\Docs\\other.txt", 2}};
  ChooseAndOpenDocument();
  // The dialog opens with type 4, kept from Save As, although the user then picks type 2 in it.
  EXPECT_EQ(shell.CallsStartingWith("FileDialog").back(), "FileDialog(Open,,4)");
}

TEST_F(Document, SaveAsWhoseSaveFailsStillRenamesTheDocument) {
  text.SetText("draft");
  text.ReplaceSel(true, "!");
  // This folder is not among those the shell has, so the dialog gives a good name but the file
  // cannot be created.
  shell.FileDialogAnswers = {{"C:\\Nowhere\\draft.txt", 1}};
  EXPECT_FALSE(SaveDocumentAs());
  EXPECT_STREQ(Editor.DocumentPath, "C:\\Nowhere\\draft.txt");
  EXPECT_EQ(shell.Caption, Caption("C:\\Nowhere\\draft.txt")) << "a missing file shows its whole path";
  EXPECT_EQ(List(), "");
  EXPECT_TRUE(text.GetModify());

  // The path has 312 characters: 8 for the folder, 300 for the name and 4 for the extension.
  // Unlike the failed write above, this is refused before the document is renamed, so the earlier
  // path stays.
  shell.FileDialogAnswers = {{"C:\\Docs\\" + std::string(300, 'n') + ".txt", 1}};
  EXPECT_FALSE(SaveDocumentAs());
  EXPECT_STREQ(Editor.DocumentPath, "C:\\Nowhere\\draft.txt") << "a name too long to hold is refused";
}

// ---- The save question -------------------------------------------------------------------------

TEST_F(Document, TheQuestionComesOnlyForARealChange) {
  shell.Files[Letter] = "text";
  ASSERT_TRUE(OpenDocument(Letter));
  // AskSaveChanges returns true when the caller may go on and false when it must stop. Here
  // nothing has changed, so it returns true without a box.
  EXPECT_TRUE(AskSaveChanges());
  // Changed and changed back: modified, but the undo store is empty again.
  text.SetSel(4, 4);
  TakeUndoSnapshot(TypedChar, 1);
  text.ReplaceSel(true, "s");
  UndoLastChange();
  ASSERT_TRUE(text.GetModify());
  EXPECT_TRUE(AskSaveChanges());
  EXPECT_TRUE(Boxes().empty());
  // A change the undo store does not record.
  Editor.UntrackedChanges = true;
  shell.MessageBoxAnswers = {IDCANCEL};
  EXPECT_FALSE(AskSaveChanges());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Save changes to C:\\Docs\\letter.txt?"});
}

// A close asked while long work runs (the platform may hand the window its close from inside
// the work) is held: no question, no close; once the work ends the close is asked for again,
// and then the question decides as always.
TEST_F(Document, ACloseDuringLongWorkWaitsForItsEndAndThenAsks) {
  shell.Files[Letter] = "text";
  ASSERT_TRUE(OpenDocument(Letter));
  // Both marks are set so that a question would be due if the close were let through. Without them
  // the empty call log would prove nothing.
  text.SetModify(true);
  Editor.UntrackedChanges = true;
  shell.Calls.clear();
  {
    // A LongWork counts as running from its constructor to its destructor, so the braces decide
    // when each one ends. The two are nested as they would be when one long task calls another.
    LongWork outer(&shell, 100, true);
    {
      LongWork inner(&shell, 10, true);
      EXPECT_FALSE(MainWindowMayClose());
    }
    EXPECT_TRUE(shell.Calls.empty()) << "an inner work's end does not end the outer one";
    EXPECT_FALSE(MainWindowMayClose());
  }
  // Two closes were refused, one at each depth, but a single new one is posted, when the outer
  // work ends.
  EXPECT_EQ(shell.Calls, std::vector<std::string>{"PostCloseMainWindow"});
  shell.MessageBoxAnswers = {IDNO};
  EXPECT_TRUE(MainWindowMayClose());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Save changes to C:\\Docs\\letter.txt?"});
  // A close asked outside long work posts nothing again.
  { LongWork later(&shell, 10, true); }
  // The count is still the one from before: a finished work posts a close only if one was held
  // back while it ran.
  EXPECT_EQ(shell.CallsStartingWith("PostClose").size(), 1u);
}

TEST_F(Document, AnswersToTheQuestion) {
  // goesOn is the expected return value. A save that fails after Yes counts like Cancel: going on
  // would throw away text that is not on disk.
  struct Case {
    const char* name;
    std::vector<int> answers;
    bool lockedFile;
    bool goesOn;
    const char* onDisk;
  } cases[] = {
      {"Cancel", {IDCANCEL}, false, false, "old"},
      {"No", {IDNO}, false, true, "old"},
      {"Yes", {IDYES}, false, true, "old!"},
      {"Yes, and the save fails", {IDYES}, true, false, "old"},
  };
  for (const Case& c : cases) {
    shell.Files[Letter] = "old";
    // The lock from an earlier row has to go before the open, which would otherwise fail.
    shell.LockedFiles.clear();
    ASSERT_TRUE(OpenDocument(Letter)) << c.name;
    text.SetSel(3, 3);
    TakeUndoSnapshot(TypedChar, 1);
    text.ReplaceSel(true, "!");
    // The lock comes after the open and the edit, so the save is the step that meets it.
    if (c.lockedFile) shell.LockedFiles = {Letter};
    shell.MessageBoxAnswers = {c.answers.begin(), c.answers.end()};
    EXPECT_EQ(AskSaveChanges(), c.goesOn) << c.name;
    EXPECT_EQ(shell.Files[Letter], c.onDisk) << c.name;
  }
}

TEST_F(Document, UntitledYesRunsSaveAsAndItsCancelKeepsTheText) {
  text.SetText("draft");
  TakeUndoSnapshot(TypedChar, 1);
  text.ReplaceSel(true, "!");
  shell.MessageBoxAnswers = {IDYES};
  shell.FileDialogAnswers = {{}};
  EXPECT_FALSE(AskSaveChanges()) << "Cancel in Save As keeps the window open";
  // Asking again shows that the cancelled dialog changed nothing: the text is still modified and
  // untitled, so the question and the dialog both come back.
  shell.MessageBoxAnswers = {IDYES};
  shell.FileDialogAnswers = {{"C:\\Docs\\draft.txt", 1}};
  EXPECT_TRUE(AskSaveChanges());
  EXPECT_EQ(shell.Files["C:\\Docs\\draft.txt"], "!draft");
}

TEST_F(Document, LeavingADocumentRemembersItsCaret) {
  shell.Files[Letter] = "0123456789\r\n0123456789";
  shell.Files["C:\\Docs\\b.txt"] = "b";
  ASSERT_TRUE(OpenDocument(Letter));
  // The second line starts at 12, after ten digits and a two-byte break, so the selection covers
  // two digits inside it. The start alone is remembered: 14 to 16 comes back as a caret at 14.
  text.SetSel(14, 16);
  ASSERT_TRUE(RunCommand(7));  // New: the question is not needed, the caret is kept
  EXPECT_EQ(All(), "");
  EXPECT_EQ(shell.Caption, Caption("NoName"));
  ASSERT_TRUE(OpenDocument("C:\\Docs\\b.txt"));
  ASSERT_TRUE(OpenDocument(Letter));
  EXPECT_EQ(text.ExGetSel(), (CharRange{14, 14}));
  // The recent item: position 0 is now letter.txt, 1 is b.txt.
  text.SetSel(5, 5);
  // 901 opens the second entry of the recent list, and the file opened moves to the front. Running
  // it twice therefore goes to b.txt and back, and the caret at 5 is stored on the way out.
  RunCommand(901);
  EXPECT_STREQ(Editor.DocumentPath, "C:\\Docs\\b.txt");
  RunCommand(901);
  EXPECT_STREQ(Editor.DocumentPath, Letter.c_str());
  EXPECT_EQ(text.ExGetSel(), (CharRange{5, 5}));
}

TEST_F(Document, NewAfterEachAnswer) {
  struct Case {
    int answer;
    bool emptied;
  } cases[] = {{IDYES, true}, {IDNO, true}, {IDCANCEL, false}};
  for (const Case& c : cases) {
    shell.Files[Letter] = "kept";
    ASSERT_TRUE(OpenDocument(Letter));
    // Set after the open, because opening guesses the mode again and would put ANSI in its place
    // for this plain text.
    Editor.CodePageMode = CodePageKoi8;
    text.SetSel(0, 0);  // the reopened file's caret is where the last round left it
    TakeUndoSnapshot(TypedChar, 1);
    text.ReplaceSel(true, "x");
    shell.MessageBoxAnswers = {c.answer};
    RunCommand(7);
    EXPECT_EQ(All(), c.emptied ? "" : "xkept") << c.answer;
    EXPECT_EQ(DocumentIsUntitled(), c.emptied) << c.answer;
    // Yes alone writes the file, so "xkept" is on disk in that round and "kept" in the other two.
    // The file is set back at the top of each round.
    EXPECT_EQ(shell.Files[Letter], c.answer == IDYES ? "xkept" : "kept") << c.answer;
    EXPECT_EQ(Editor.CodePageMode, CodePageKoi8) << "New keeps the mode";
    if (c.emptied) {
      EXPECT_FALSE(text.GetModify());
      EXPECT_TRUE(Editor.UndoStore.empty());
    }
  }
}

// ---- Insert ------------------------------------------------------------------------------------

TEST_F(Document, InsertPutsTheFileAtTheCaretAsOneUndoStep) {
  shell.Files["C:\\Docs\\part.txt"] = std::string(OemBytes("░ вставка ░"));
  text.SetText("before after");
  text.SetModify(false);
  SetDocumentPath(Letter);
  // 7 to 12 is the word "after". The file takes the place of the selection, and the one undo step
  // below has to bring that word back as well as remove the insert.
  text.SetSel(7, 12);
  shell.FileDialogAnswers = {{"C:\\Docs\\part.txt", 2}};
  RunCommand(38);
  EXPECT_EQ(All(), "before " + std::string(OemBytes("░ вставка ░")));
  EXPECT_EQ(Editor.CodePageMode, CodePageAnsi) << "no guess";
  EXPECT_STREQ(Editor.DocumentPath, Letter.c_str());
  EXPECT_EQ(FileTypeIndex, 2);
  EXPECT_EQ(shell.CallsStartingWith("FileDialog"), std::vector<std::string>{"FileDialog(Insert,,1)"});
  ASSERT_EQ(Editor.UndoStore.size(), 1u);
  UndoLastChange();
  EXPECT_EQ(All(), "before after");

  // A missing file, one over the limit, or Cancel: nothing, and no undo record.
  Editor.TextLimit = 5;
  for (const char* answer : {"C:\\Docs\\gone.txt", "C:\\Docs\\part.txt", ""}) {
    shell.FileDialogAnswers = {{answer, 1}};
    InsertFile();
    EXPECT_EQ(All(), "before after") << answer;
    EXPECT_TRUE(Editor.UndoStore.empty()) << answer;
  }
  // OpenDocument shows a box for a file over the limit; Insert stays silent for it, as it does for
  // a missing file.
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
