// UTF-8 and UTF-16 files in the editor: the guess, the mode, the question when the letters cannot
// come back the same, a save without an edit byte for byte, and the form kept or chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_fixture.h"
#include "editor/commands/commands.h"
#include "editor/files/document.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/files/code_page_guess.h"

namespace {

// Opens files in UTF-8, UTF-16 and plain code pages and checks the letters shown, the status text
// and the bytes a save writes back. A test puts the file's bytes into shell.Files, opens them with
// OpenDocument, and reads the document, Editor.CodePageMode and Editor.DocumentForm; SaveDocument
// writes into the same map, so comparing an entry before and after proves the round trip. Message
// boxes and file dialogs are answered from lists in the shell, which have to be filled before the
// call that asks. The document itself holds code-page bytes, and the file form matters on opening
// and saving.
class FileForms : public DocumentFlow {
 protected:
  void SetUp() override {
    DocumentFlow::SetUp();
    // A made-up non-null handle stands in for the status bar, and the tests read the result from
    // shell.StatusTexts. It is no real window, so it must not be passed to the platform, and
    // TearDown clears it because Editor is global and outlives the fixture.
    Editor.StatusBarWindow = reinterpret_cast<WindowHandle>(1);
  }
  void TearDown() override {
    Editor.StatusBarWindow = nullptr;
    DocumentFlow::TearDown();
  }
};

const std::string Path = "C:\\Docs\\text.txt";

// Writes the byte order mark and then two bytes per UTF-16 unit, by hand, so the expected file
// does not depend on the code under test. U+0414 «Д» becomes 14 04 in little-endian order and 04
// 14 in big-endian order.
std::string Utf16(const std::u16string& text, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : text) {
    const char low = char(u & 0xFF), high = char(u >> 8);
    out += little ? low : high;
    out += little ? high : low;
  }
  return out;
}

// A letter, then ASCII up to the last byte of the guess's sample, where a two-byte letter is cut
// in half.
std::string Padding() { return std::string(CodePageSampleSize - 1 - 3, 'a'); }
std::string CutAtTheSample() { return "Да" + Padding() + "Ж и ещё текст"; }

TEST_F(FileForms, FilesThatComeBackExactlyOpenInTheirLetters) {
  // The letters decide the expected mode: «€» is in 1251, the double-line box in 866 but not in
  // 1251, and «≤» with «⌠» in KOI8-R but in neither of the others.
  const struct {
    const char* name;
    std::string file;
    uint8_t mode;
    std::string text;  // the document's bytes
    const char* status;
  } cases[] = {
      {"UTF-8, CR LF", "Привет,\r\nмир! €5\r\n", CodePageAnsi, Bytes(AnsiBytes("Привет,\r\nмир! €5\r\n")),
       "ANSI (1251) · UTF-8"},
      {"UTF-8 with the mark, LF", "\xEF\xBB\xBFабв\nгде\n", CodePageAnsi, Bytes(AnsiBytes("абв\nгде\n")),
       "ANSI (1251) · UTF-8 (BOM)"},
      {"UTF-8, lone CR", "строка\rещё", CodePageAnsi, Bytes(AnsiBytes("строка\rещё")), "ANSI (1251) · UTF-8"},
      {"box drawing: only 866", "╔══╗\r\n║Итог║\r\n", CodePageOem, Bytes(OemBytes("╔══╗\r\n║Итог║\r\n")),
       "OEM (866) · UTF-8"},
      {"KOI8-R only", "x ≤ 5 и ⌠", CodePageKoi8, Bytes(EncodeInCodePage(CodePageKoi8, "x ≤ 5 и ⌠")), "KOI8 R · UTF-8"},
      {"UTF-16LE", Utf16(u"Да\r\nнет", true), CodePageAnsi, Bytes(AnsiBytes("Да\r\nнет")), "ANSI (1251) · UTF-16LE"},
      {"UTF-16BE", Utf16(u"Да", false), CodePageAnsi, Bytes(AnsiBytes("Да")), "ANSI (1251) · UTF-16BE"},
      {"only the mark", "\xEF\xBB\xBF", CodePageAnsi, "", "ANSI (1251) · UTF-8 (BOM)"},
      {"a letter cut by the end of the sample", CutAtTheSample(), CodePageAnsi,
       Bytes(AnsiBytes("Да")) + Padding() + Bytes(AnsiBytes("Ж и ещё текст")), "ANSI (1251) · UTF-8"},
  };
  for (const auto& c : cases) {
    shell.Files[Path] = c.file;
    shell.Calls.clear();
    ASSERT_TRUE(OpenDocument(Path)) << c.name;
    EXPECT_TRUE(Boxes().empty()) << c.name;
    EXPECT_EQ(int(Editor.CodePageMode), int(c.mode)) << c.name;
    EXPECT_EQ(All(), c.text) << c.name;
    EXPECT_EQ(shell.StatusTexts[2], c.status) << c.name;
    // Saved without an edit: the very bytes.
    text.SetModify(true);
    // The modify flag was set by hand and the text left alone, so any difference in the written
    // bytes would come from the conversion: a lost mark, swapped byte order or changed line ends.
    ASSERT_TRUE(SaveDocument()) << c.name;
    EXPECT_EQ(shell.Files[Path], c.file) << c.name;
  }
  // A code-page file shows the mode alone.
  shell.Files[Path] = "plain";
  // The last case left a UTF-8 form behind, so this open also proves that the form goes back to
  // CodePage for a plain file.
  ASSERT_TRUE(OpenDocument(Path));
  EXPECT_EQ(shell.StatusTexts[2], "ANSI (1251)");
  EXPECT_EQ(Editor.DocumentForm, FileForm::CodePage);
}

TEST_F(FileForms, WhatCannotComeBackTheSameIsAskedAboutFirst) {
  const std::string open = "\rОткрыть файл как есть, его байтами в кодировке ";
  const std::string tail = "? Сохранение запишет те же байты.\r«Нет» — не открывать.";
  // The two malformed cases carry the mark EF BB BF, so the file announces UTF-8 although its
  // bytes do not decode: D0 is a lead byte with nothing after it, and C0 AF is a two-byte spelling
  // of «/». In the last case «╔» exists in 866 and KOI8-R and «» in 1251, but no single page has
  // both.
  const struct {
    const char* name;
    std::string file;
    std::string why;
  } cases[] = {
      {"an emoji", "Привет 😀", "файл в UTF-8, но показать его буквами без потерь нельзя: в строке 1 символ «😀» (U+1F600), "
                                "которого нет ни в 1251, ни в 866, ни в KOI8-R."},
      {"Greek on line 2", "аб\r\nгд α", "файл в UTF-8, но показать его буквами без потерь нельзя: в строке 2 символ «α» (U+03B1), "
                                        "которого нет ни в 1251, ни в 866, ни в KOI8-R."},
      {"a combining accent", "за́мок", "файл в UTF-8, но показать его буквами без потерь нельзя: в строке 1 символ «◌́» (U+0301), "
                                     "которого нет ни в 1251, ни в 866, ни в KOI8-R."},
      {"a sequence that is not UTF-8", "\xEF\xBB\xBFаб\xD0", "файл в UTF-8 (BOM), но показать его буквами без потерь нельзя: "
                                                          "в строке 1 байты, которые не читаются как UTF-8 (или знак замены U+FFFD)."},
      {"an overlong form", "\xEF\xBB\xBF/\xC0\xAF", "файл в UTF-8 (BOM), но показать его буквами без потерь нельзя: "
                                                   "в строке 1 байты, которые не читаются как UTF-8 (или знак замены U+FFFD)."},
      {"« with box drawing", "«╔»", "файл в UTF-8, но показать его буквами без потерь нельзя: в строке 1 символ «╔» (U+2554), "
                                    "которого нет в одной кодировке с остальным текстом."},
  };
  for (const auto& c : cases) {
    // A different document is in place before the open, so that a refusal which had already
    // replaced the text, path or form would show.
    text.SetText("the old text");
    SetDocumentPath("C:\\Docs\\old.txt");
    Editor.DocumentForm = FileForm::CodePage;
    shell.Files[Path] = c.file;
    shell.Calls.clear();
    shell.MessageBoxAnswers = {IDNO};
    EXPECT_FALSE(OpenDocument(Path)) << c.name;
    // The page offered is the guess for the bytes themselves.
    const char* page = CodePageNames[DetectCodePage(c.file)];
    // Comparing the whole list checks the wording and also that the question was asked once.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): " + Path + ":\r" + c.why + open + page + tail})
        << c.name;
    EXPECT_EQ(All(), "the old text") << c.name << ": «Нет» leaves the document as it was";
    EXPECT_STREQ(Editor.DocumentPath, "C:\\Docs\\old.txt") << c.name;
    EXPECT_EQ(shell.Files[Path], c.file) << c.name;

    // «Да»: the file as its bytes, saved back as they were.
    shell.MessageBoxAnswers = {IDYES};
    ASSERT_TRUE(OpenDocument(Path)) << c.name;
    // Nothing is decoded here, so a mark stays in the text as three ordinary bytes. That is why
    // the save below can give back even malformed input unchanged.
    EXPECT_EQ(All(), c.file) << c.name;
    EXPECT_EQ(Editor.DocumentForm, FileForm::CodePage) << c.name;
    text.SetModify(true);
    ASSERT_TRUE(SaveDocument()) << c.name;
    EXPECT_EQ(shell.Files[Path], c.file) << c.name;
  }
}

TEST_F(FileForms, AnEditedTextIsSavedInItsFormAndTheBackupKeepsTheOldBytes) {
  shell.Files[Path] = "\xEF\xBB\xBFмир\r\n";
  ASSERT_TRUE(OpenDocument(Path));
  text.SetSel(0, 0);
  // The inserted text has to be in 1251, because the control holds the bytes of the current mode,
  // not UTF-8.
  text.ReplaceSel(true, std::string(AnsiBytes("Привет, ")));
  ASSERT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[Path], "\xEF\xBB\xBFПривет, мир\r\n");

  // The caret still stands after the eight bytes inserted above, so the mark lands before «мир».
  text.ReplaceSel(true, "!");
  RunCommand(729);  // save with the backup
  EXPECT_EQ(shell.Files[Path + ".BAK"], "\xEF\xBB\xBFПривет, мир\r\n");
  EXPECT_EQ(shell.Files[Path], "\xEF\xBB\xBFПривет, !мир\r\n");

  // A new mode reads the same bytes as other letters; the file stays UTF-8 and gets those.
  RunCommand(17);  // OEM
  EXPECT_EQ(shell.StatusTexts[2], "OEM (866) · UTF-8 (BOM)");
  text.SetModify(true);
  ASSERT_TRUE(SaveDocument());
  // The expected text is computed because the letters are no longer readable Russian: the 1251
  // byte CF of «П» reads as «╧» in 866. FileForm::Utf8 writes no mark, hence the three bytes in
  // front.
  EXPECT_EQ(shell.Files[Path], "\xEF\xBB\xBF" + WriteFileForm(All(), CodePageOem, FileForm::Utf8));
}

TEST_F(FileForms, TheFormIsChosenInTheMenuAndKeptBySaveAs) {
  shell.Files[Path] = std::string(AnsiBytes("Отчёт\r\n"));
  ASSERT_TRUE(OpenDocument(Path));
  EXPECT_TRUE(shell.CheckedMenuItems[610]);
  EXPECT_FALSE(shell.CheckedMenuItems[611]);

  // Choosing a form leaves the document's bytes alone and changes what a save will write, so the
  // modify flag has to be set or the choice could be lost on closing.
  RunCommand(611);
  EXPECT_TRUE(text.GetModify()) << "the next save writes other bytes";
  EXPECT_TRUE(shell.CheckedMenuItems[611]);
  EXPECT_FALSE(shell.CheckedMenuItems[610]);
  EXPECT_EQ(shell.StatusTexts[2], "ANSI (1251) · UTF-8");
  ASSERT_TRUE(SaveDocument());
  EXPECT_EQ(shell.Files[Path], "Отчёт\r\n");

  RunCommand(612);
  shell.FileDialogAnswers = {{"C:\\Docs\\copy.txt", 1}};
  ASSERT_TRUE(SaveDocumentAs());
  EXPECT_EQ(shell.Files["C:\\Docs\\copy.txt"], "\xEF\xBB\xBFОтчёт\r\n");

  RunCommand(610);
  ASSERT_TRUE(SaveDocument());
  // After Save As the document's path is the copy, so this save rewrites the copy, now without
  // mark or UTF-8.
  EXPECT_EQ(shell.Files["C:\\Docs\\copy.txt"], std::string(AnsiBytes("Отчёт\r\n")));
  EXPECT_EQ(shell.StatusTexts[2], "ANSI (1251)");

  // UTF-8 is chosen again first, so that the check below sees a real reset by NewDocument and not
  // a form that was CodePage already.
  RunCommand(611);
  NewDocument();
  EXPECT_EQ(Editor.DocumentForm, FileForm::CodePage) << "a new text is the page's own bytes";
  EXPECT_TRUE(shell.CheckedMenuItems[610]);
}

}  // namespace
