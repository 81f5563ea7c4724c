// Long work of the editor's operations on the portable control: when each one shows the wait
// cursor and its progress, which ones Escape stops, and that a stopped one changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "editor/commands/commands.h"
#include "editor/convert/frames.h"
#include "editor/files/document.h"
#include "editor/search/find.h"
#include "editor/text/long_work.h"
#include "editor/undo/undo.h"
#include "editor/view/code_page_mode.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/convert/cleanups.h"

namespace {

const std::string Letter = "C:\\Docs\\letter.txt";
const std::string Big = "C:\\Docs\\big.txt";

// Long texts compared without printing them whole.
::testing::AssertionResult Same(const std::string& got, const std::string& expected) {
  if (got == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "lengths " << got.size() << " and " << expected.size()
                                       << ", first difference at " << at;
}

std::string Caption(const std::string& name) { return "[" + name + "] - TAVO2.962 UMO"; }

// Lines of DOS 866 letters with box drawing, as long as asked: the code-page guess says OEM.
std::string OemText(size_t size) {
  const std::string line = std::string(OemBytes("║ Привет, мир ║ ░ вечером выпал снег ░\r\n"));
  std::string text;
  while (text.size() < size) text += line;
  text.resize(size);
  return text;
}

// Plain Windows-1251 text with tags, long enough to go in as a whole.
std::string LongAnsiText() {
  std::string text;
  const std::string line(AnsiBytes("<b>жирный</b> и простые слова\rsplit\nlines\r\n").View());
  while (text.size() < LongWorkText + 1000) text += line;
  return text;
}

class LongWorkFlow : public DocumentFlow {
 protected:
  void SetUp() override {
    DocumentFlow::SetUp();
    // Every reading of the clock is a quarter of a second later: all work here is long.
    shell.ClockStepMs = LongWorkShowAfterMs;
  }

  // What the user saw of long work, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (const std::string& call : shell.Calls)
      if (call.rfind("Progress", 0) == 0 || call.rfind("WaitCursor", 0) == 0) lines.push_back(call);
    return lines;
  }
  size_t EscapeQuestions() const { return shell.CallsStartingWith("EscapePressed").size(); }

  // The progress shown went from the start towards the total, and the bar and the cursor went.
  void ExpectProgressShownAndTakenAway(const std::string& what) {
    std::vector<std::string> shown = Shown();
    ASSERT_GE(shown.size(), 4u) << what;
    EXPECT_EQ(shown.front(), "WaitCursor(on)") << what;
    EXPECT_EQ(shown[shown.size() - 2], "Progress(0/0)") << what;
    EXPECT_EQ(shown.back(), "WaitCursor(off)") << what;
    uint64_t last = 0;
    for (size_t k = 1; k + 2 < shown.size(); ++k) {
      const std::string& line = shown[k];
      ASSERT_EQ(line.rfind("Progress(", 0), 0u) << what << ": " << line;
      const uint64_t done = std::stoull(line.substr(9));
      EXPECT_GE(done, last) << what << ": the bar only goes forward";
      last = done;
    }
  }

  // The document as the user left it before each operation: a changed letter in ANSI mode,
  // with a step to undo and a selection.
  void StartWithLetter(const std::string& bytes) {
    shell.Files[Letter] = bytes;
    ASSERT_TRUE(OpenDocument(Letter));
    text.SetSel(3, 3);
    TakeUndoSnapshot(TypedChar, 1);
    text.ReplaceSel(true, "!");
    text.SetSel(2, 5);
    shell.Calls.clear();
  }

  struct Before {
    std::string Text;
    CharRange Selection;
    uint8_t Mode;
    uint8_t ShownMode;
    bool Modified;
    size_t UndoSteps;
    std::string Path;
    std::string Caption;
    std::string Recent;
  };
  Before Now() {
    return {All(),
            text.ExGetSel(),
            Editor.CodePageMode,
            text.GetCodePage(),
            text.GetModify(),
            Editor.UndoStore.size(),
            Editor.DocumentPath,
            shell.Caption,
            List()};
  }
  void ExpectUnchanged(const Before& before, const std::string& what) {
    const Before now = Now();
    EXPECT_TRUE(Same(now.Text, before.Text)) << what;
    EXPECT_EQ(now.Selection.cpMin, before.Selection.cpMin) << what;
    EXPECT_EQ(now.Selection.cpMax, before.Selection.cpMax) << what;
    EXPECT_EQ(now.Mode, before.Mode) << what;
    EXPECT_EQ(now.ShownMode, before.ShownMode) << what;
    EXPECT_EQ(now.Modified, before.Modified) << what;
    EXPECT_EQ(now.UndoSteps, before.UndoSteps) << what;
    EXPECT_EQ(now.Path, before.Path) << what;
    EXPECT_EQ(now.Caption, before.Caption) << what;
    EXPECT_EQ(now.Recent, before.Recent) << what;
  }
};

// ---- Load ------------------------------------------------------------------------------------

// The box names the line and its length in Russian: digits in groups, the noun agreeing.
TEST(LineBeyondText, TheLengthIsGroupedAndItsNounAgrees) {
#define NB "\xC2\xA0"  // a no-break space
  const struct {
    LineBeyond beyond;
    const char* start;
  } cases[] = {
      {{7, false, 52428800}, "X: строка 7 длиной 52" NB "428" NB "800 символов слишком длинна"},
      {{1, false, 1048577}, "X: строка 1 длиной 1" NB "048" NB "577 символов"},
      {{1, false, 2000001}, "X: строка 1 длиной 2" NB "000" NB "001 символ слишком"},
      {{1, false, 1000003}, "X: строка 1 длиной 1" NB "000" NB "003 символа слишком"},
      {{1, false, 1000012}, "X: строка 1 длиной 1" NB "000" NB "012 символов"},
      {{1, false, 999}, "X: строка 1 длиной 999 символов"},
      {{3, true, 251970}, "X: в строке 3 знак табуляции стоит после 251" NB "970 символов, "},
      {{3, true, 200001}, "X: в строке 3 знак табуляции стоит после 200" NB "001 символа, "},
  };
#undef NB
  for (const auto& c : cases) {
    const std::string text = LineBeyondMessage(c.beyond, false, "X");
    EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
  }
  // Where word wrap would lay the line out, the box says so.
  for (bool tab : {false, true}) {
    EXPECT_NE(LineBeyondMessage({3, tab, 251970}, true, "X").find("включите «Перенос слов» (Ctrl+W)"), std::string::npos);
    EXPECT_EQ(LineBeyondMessage({3, tab, 251970}, false, "X").find("Перенос"), std::string::npos);
  }
}

// A line the control would take minutes to lay out never goes in: the open of a file, the
// insert of one, and a whole-text step (here a replace-all that joins the lines) are refused with a box naming the line, the document as it was.
TEST_F(LongWorkFlow, ALineTooLongToLayOutIsNeverPutIn) {
  StartWithLetter("Dear friend,\r\nhello.\r\n");
  Editor.WordWrap = WordWrapNone;
  text.UnwrappedReach = {40, 0, 0, 0};
  text.WrappedReach = {50, 0, 0, 0};
  const std::string longLine = std::string(41, 'x');
  shell.Files[Big] = "short\r\n" + longLine + "\r\n";
  const Before before = Now();

  EXPECT_FALSE(OpenDocument(Big));
  ExpectUnchanged(before, "open");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): " + Big +
                                              ":\rФайл не открыт: строка 2 длиной 41 символ слишком длинна: окно "
                                              "правки раскладывало бы её по экрану минуты, не отвечая. С переносом слов "
                                              "строка покажется: включите «Перенос слов» (Ctrl+W) и повторите."});

  shell.Calls.clear();
  shell.FileDialogAnswers = {{Big, 1}};
  InsertFile();
  ExpectUnchanged(before, "insert");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("MessageBox(TAVO2): Файл не вставлен: строка 2 длиной 41 ", 0), 0u) << Boxes()[0];

  // Replace-all of the breaks makes one line of the whole letter.
  shell.Calls.clear();
  const std::string joined = std::to_string(All().size() - 2);
  text.UnwrappedReach = text.WrappedReach = {10, 0, 0, 0};
  shell.FindDialogUsers.push_back([](FindDialogParams& p) {
    p.HexEntry = true;
    p.HexPattern = "0D0A";
    p.HexReplace = "20";
    p.AllPressed = true;
    p.PromptOnReplace = false;
    p.EntireScope = true;
    return FindDialogOk;
  });
  RunCommand(14);
  ExpectUnchanged(before, "replace-all");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("MessageBox(TAVO2): Текст не изменён: строка 1 длиной " + joined + " ", 0), 0u) << Boxes()[0];
  EXPECT_NE(Boxes()[0].find("Разбейте её на строки покороче."), std::string::npos) << "word wrap would not help";
}


TEST_F(LongWorkFlow, ALoadStoppedByEscapeLeavesTheDocumentAsItWas) {
  StartWithLetter("Dear friend,\r\nhello.\r\n");
  shell.Files[Big] = OemText(300 * 1024);
  const Before before = Now();
  // Escape comes once the bar shows: in the first chunk, or after some chunks went in.
  for (std::deque<bool> answers : {std::deque<bool>{true}, std::deque<bool>{false, false, true}}) {
    shell.Calls.clear();
    shell.EscapeAnswers = answers;
    EXPECT_FALSE(OpenDocument(Big));
    ExpectUnchanged(before, "stopped after " + std::to_string(answers.size()) + " questions");
    EXPECT_TRUE(shell.EscapeAnswers.empty());
    EXPECT_TRUE(Boxes().empty()) << "a stop the user asked for needs no message";
    ExpectProgressShownAndTakenAway("stopped load");
    // The caption named the file while it was read, and names the letter again.
    EXPECT_EQ(shell.CallsStartingWith("SetMainWindowCaption"),
              (std::vector<std::string>{"SetMainWindowCaption(" + Caption("big.txt") + ")",
                                        "SetMainWindowCaption(" + Caption("letter.txt") + ")"}));
  }
  // The steps kept still undo what they did.
  UndoLastChange();
  EXPECT_EQ(All(), "Dear friend,\r\nhello.\r\n");
}

TEST_F(LongWorkFlow, ALoadLeftAloneCompletesWithItsProgress) {
  StartWithLetter("Dear friend,\r\n");
  const std::string big = OemText(300 * 1024);
  shell.Files[Big] = big;
  ASSERT_TRUE(OpenDocument(Big));
  EXPECT_TRUE(Same(All(), big));
  EXPECT_EQ(Editor.CodePageMode, CodePageOem);
  EXPECT_EQ(text.GetCodePage(), CodePageOem);
  EXPECT_FALSE(text.GetModify());
  EXPECT_TRUE(Editor.UndoStore.empty());
  EXPECT_STREQ(Editor.DocumentPath, Big.c_str());
  EXPECT_EQ(shell.Caption, Caption("big.txt"));
  EXPECT_EQ(shell.RadioMarkedItem, 17) << "the menu mark follows the guessed mode";
  ExpectProgressShownAndTakenAway("load");
  EXPECT_NE(std::find(shell.Calls.begin(), shell.Calls.end(),
                      "Progress(" + std::to_string(big.size()) + "/" + std::to_string(big.size()) + ")"),
            shell.Calls.end())
      << "the bar reaches its end";
  EXPECT_GT(EscapeQuestions(), 0u);
}

// The window is painted and names the file once it is open, before a byte of it is read.
TEST_F(LongWorkFlow, TheCaptionNamesTheFileAndTheWindowIsPaintedBeforeTheRead) {
  struct ReadWatchingShell : ScriptedShell {
    int32_t ReadFromFile(FileHandle file, char* buffer, int32_t count) override {
      Calls.push_back("ReadFromFile");
      return ScriptedShell::ReadFromFile(file, buffer, count);
    }
  } watching;
  watching.Folders = shell.Folders;
  watching.Files[Big] = "text";
  Editor.ShellServices = &watching;
  ASSERT_TRUE(OpenDocument(Big));
  const auto at = [&](const std::string& call) {
    return std::find(watching.Calls.begin(), watching.Calls.end(), call) - watching.Calls.begin();
  };
  const auto read = at("ReadFromFile");
  ASSERT_LT(size_t(read), watching.Calls.size());
  EXPECT_LT(at("OpenFileForReading(" + Big + ")"), at("SetMainWindowCaption(" + Caption("big.txt") + ")"));
  EXPECT_LT(at("SetMainWindowCaption(" + Caption("big.txt") + ")"), at("PaintMainWindow"));
  EXPECT_LT(at("PaintMainWindow"), read);
  Editor.ShellServices = &shell;
}

// A file that cannot be opened, or is over the limit, never names itself in the caption; one
// that fails or is stopped later puts back the caption as it was, whatever it said.
TEST_F(LongWorkFlow, AnOpenThatFailsLeavesTheCaptionAsItWas) {
  shell.Caption = "[NoName]  -  as the window was made";
  shell.Files[Big] = "0123456789abc";
  Editor.TextLimit = 10;
  EXPECT_FALSE(OpenDocument("C:\\Docs\\missing.txt"));
  EXPECT_FALSE(OpenDocument(Big));
  EXPECT_TRUE(shell.CallsStartingWith("SetMainWindowCaption").empty());
  Editor.TextLimit = 0x7FFFFFF0;
  shell.EscapeAnswers = {true};
  EXPECT_FALSE(OpenDocument(Big));
  EXPECT_EQ(shell.Caption, "[NoName]  -  as the window was made");
  EXPECT_EQ(shell.CallsStartingWith("SetMainWindowCaption").size(), 2u) << "named, then put back";
}

TEST_F(LongWorkFlow, ShortWorkShowsNothingAndLeavesTheKeys) {
  shell.ClockStepMs = 1;
  shell.Files[Big] = OemText(300 * 1024);
  shell.EscapeAnswers = {true};
  ASSERT_TRUE(OpenDocument(Big));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(EscapeQuestions(), 0u);
  EXPECT_EQ(shell.EscapeAnswers.size(), 1u) << "the key stays for whatever comes next";
}

// ---- Insert ----------------------------------------------------------------------------------

TEST_F(LongWorkFlow, AnInsertAtLeastAsLongAsTheRestIsStoppable) {
  const std::string part = OemText(64 * 1024);
  shell.Files["C:\\Docs\\part.txt"] = part;
  StartWithLetter("before after");
  text.SetSel(7, 12);
  const Before before = Now();
  shell.FileDialogAnswers = {{"C:\\Docs\\part.txt", 1}};
  shell.EscapeAnswers = {true};
  InsertFile();
  ExpectUnchanged(before, "stopped insert");
  ExpectProgressShownAndTakenAway("stopped insert");

  shell.Calls.clear();
  shell.FileDialogAnswers = {{"C:\\Docs\\part.txt", 1}};
  InsertFile();
  EXPECT_TRUE(Same(All(), before.Text.substr(0, 7) + part + before.Text.substr(12)));
  EXPECT_EQ(text.ExGetSel().cpMin, int32_t(7 + part.size())) << "the caret after the inserted text";
  EXPECT_EQ(text.ExGetSel().cpMax, int32_t(7 + part.size()));
  EXPECT_TRUE(text.GetModify());
  ExpectProgressShownAndTakenAway("insert");
  ASSERT_EQ(Editor.UndoStore.size(), before.UndoSteps + 1);
  UndoLastChange();
  EXPECT_EQ(All(), before.Text);
}

TEST_F(LongWorkFlow, AnInsertIntoALongerTextShowsProgressButIsNotStopped) {
  const std::string rest(200 * 1024, 'x');
  StartWithLetter(rest);
  text.SetSel(10, 10);
  shell.Files["C:\\Docs\\part.txt"] = "inserted";
  shell.FileDialogAnswers = {{"C:\\Docs\\part.txt", 1}};
  shell.EscapeAnswers = {true};
  InsertFile();
  EXPECT_EQ(All().substr(10, 8), "inserted");
  EXPECT_EQ(EscapeQuestions(), 0u) << "it goes into the text as it streams";
  EXPECT_EQ(shell.EscapeAnswers.size(), 1u);
}

// ---- Save ------------------------------------------------------------------------------------

TEST_F(LongWorkFlow, ASaveShowsProgressAndIsNeverStopped) {
  const std::string big = OemText(300 * 1024);
  StartWithLetter(big);
  shell.EscapeAnswers = {true, true};
  ASSERT_TRUE(SaveDocument());
  EXPECT_TRUE(Same(shell.Files[Letter], All()));
  EXPECT_FALSE(text.GetModify());
  ExpectProgressShownAndTakenAway("save");
  EXPECT_EQ(EscapeQuestions(), 0u);
  EXPECT_EQ(shell.EscapeAnswers.size(), 2u);
}

// ---- Operations on the whole text ---------------------------------------------------------------

struct Operation {
  const char* Name;
  std::function<void()> Run;
  // The text and mode it leaves when it completes, from the text before.
  std::function<std::string(const std::string&)> Result;
  uint8_t Mode;
};

TEST_F(LongWorkFlow, WholeTextOperationsStopWithNothingChangedOrComplete) {
  const std::string start = LongAnsiText();
  const std::vector<Operation> operations = {
      {"code-page switch", [] { CodePageModeCommand(17); }, [](const std::string& t) { return t; }, CodePageOem},
      {"conversion into OEM", [] { BlockConversionCommand(30); },
       [](const std::string& t) {
         std::string converted = t;
         ConvertBlockBytes(converted.data(), converted.size(), IntoOemTable[CodePageAnsi], OutOfOemTable[CodePageOem]);
         return converted;
       },
       CodePageOem},
      {"line breaks completed", [] { BlockConversionCommand(36); },
       [](const std::string& t) { return std::string(CompleteLineBreaks(t)); }, CodePageAnsi},
      {"HTML cleanup", [] { TransformSelection(StripHtmlCode); },
       [](const std::string& t) { return std::string(StripHtml(t, false)); }, CodePageAnsi},
  };
  for (const Operation& operation : operations) {
    StartWithLetter(start);
    text.SetSel(0, operation.Name == std::string("HTML cleanup") ? -1 : 0);
    const Before before = Now();
    shell.EscapeAnswers = {true};
    operation.Run();
    ExpectUnchanged(before, std::string(operation.Name) + " stopped");
    ExpectProgressShownAndTakenAway(std::string(operation.Name) + " stopped");
    EXPECT_TRUE(shell.CallsStartingWith("CheckMenuRadioItem").empty()) << operation.Name << ": the mark stays";

    shell.Calls.clear();
    operation.Run();
    EXPECT_TRUE(Same(All(), operation.Result(before.Text))) << operation.Name;
    EXPECT_EQ(Editor.CodePageMode, operation.Mode) << operation.Name;
    EXPECT_EQ(text.GetCodePage(), operation.Mode) << operation.Name;
    ExpectProgressShownAndTakenAway(operation.Name);
  }
}

// The steps that keep the whole text before them: a conversion that switches the mode, and
// replace-all, which keeps it.
TEST_F(LongWorkFlow, TheUndoOfAWholeTextStepStopsWithTheStepKept) {
  const std::string start = LongAnsiText();
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"conversion into OEM", [] { BlockConversionCommand(30); }},
      {"replace-all",
       [this] {
         shell.FindDialogUsers.push_back([](FindDialogParams& p) {
           p.PatternText = "split";
           p.ReplaceField = "parted";
           p.EntireScope = true;
           p.PromptOnReplace = false;
           p.AllPressed = true;
           return FindDialogOk;
         });
         RunCommand(14);
       }},
  };
  for (const auto& [name, step] : steps) {
    StartWithLetter(start);
    text.SetSel(0, 0);
    const std::string original = All();
    step();
    const std::string changed = All();
    ASSERT_FALSE(Same(changed, original)) << name;
    const Before before = Now();
    shell.Calls.clear();
    shell.EscapeAnswers = {true};
    RunCommand(4);  // Undo
    EXPECT_TRUE(Same(All(), changed)) << name;
    EXPECT_EQ(Editor.UndoStore.size(), before.UndoSteps) << name << ": the step is still there to undo";
    EXPECT_EQ(Editor.CodePageMode, before.Mode) << name;
    EXPECT_EQ(text.GetCodePage(), before.ShownMode) << name;
    ExpectProgressShownAndTakenAway(std::string("stopped undo of ") + name);

    shell.Calls.clear();
    RunCommand(4);
    EXPECT_TRUE(Same(All(), original)) << name;
    EXPECT_EQ(Editor.CodePageMode, CodePageAnsi) << name;
    EXPECT_EQ(text.GetCodePage(), CodePageAnsi) << name;
    EXPECT_EQ(Editor.UndoStore.size(), before.UndoSteps - 1) << name;
    EXPECT_TRUE(text.GetModify()) << name;
    ExpectProgressShownAndTakenAway(std::string("undo of ") + name);
  }
}

// A paste, a letter or Delete over all of a long text: its undo puts the old text back as a
// whole, stoppably, and leaves it selected.
TEST_F(LongWorkFlow, TheUndoOfAReplacementOfAllOfALongTextStopsWithTheStepKept) {
  const std::string start = LongAnsiText();
  struct Step {
    const char* name;
    std::function<void()> run;
    int32_t keptAtEnd;  // bytes the change left at the end (typing over all keeps the last break)
  };
  const std::vector<Step> steps = {
      {"paste", [this] {
         shell.Clipboard[CF_TEXT] = "pasted\r\n";
         RunCommand(3);
       }, 0},
      {"letter", [this] {
         TakeUndoSnapshot(TypedChar, 1);
         text.ReplaceSel(true, "x");
       }, 0},
      {"letter before the last break", [this] {
         TakeUndoSnapshot(TypedChar, 1);
         text.ReplaceSel(true, "x");
       }, 2},
      {"Delete", [] { RunCommand(6); }, 0},
  };
  for (const auto& [name, step, keptAtEnd] : steps) {
    StartWithLetter(start);
    text.SetSel(0, text.GetTextLength() - keptAtEnd);
    const std::string original = All();
    step();
    const std::string changed = All();
    ASSERT_LT(changed.size(), 10u) << name;
    const Before before = Now();
    shell.Calls.clear();
    shell.EscapeAnswers = {true};
    RunCommand(4);  // Undo
    ExpectUnchanged(before, std::string("stopped undo of ") + name);
    ExpectProgressShownAndTakenAway(std::string("stopped undo of ") + name);

    shell.Calls.clear();
    RunCommand(4);
    EXPECT_TRUE(Same(All(), original)) << name;
    EXPECT_EQ(text.ExGetSel().cpMin, 0) << name;
    EXPECT_EQ(text.ExGetSel().cpMax, int32_t(original.size()) - keptAtEnd) << name;
    EXPECT_EQ(Editor.UndoStore.size(), before.UndoSteps - 1) << name;
    EXPECT_TRUE(text.GetModify()) << name;
    EXPECT_FALSE(text.CanUndo()) << name << ": the control's own step is not the old one";
    ExpectProgressShownAndTakenAway(std::string("undo of ") + name);
  }
}

// A long paste into the middle of a text: its undo takes the block out by putting the text
// around it in anew as a whole, stoppably; a short paste is taken out where it stands.
TEST_F(LongWorkFlow, TheUndoOfALongPasteIntoTheMiddleStopsWithTheStepKept) {
  const std::string start = LongAnsiText();
  StartWithLetter(start);
  const std::string original = All();
  shell.Clipboard[CF_TEXT] = LongAnsiText();
  text.SetSel(100, 110);
  RunCommand(3);
  const std::string pasted = All();
  ASSERT_EQ(pasted.size(), original.size() - 10 + shell.Clipboard[CF_TEXT].size());
  const Before before = Now();
  shell.Calls.clear();
  shell.EscapeAnswers = {true};
  RunCommand(4);  // Undo
  ExpectUnchanged(before, "stopped undo of the paste");
  ExpectProgressShownAndTakenAway("stopped undo of the paste");

  shell.Calls.clear();
  RunCommand(4);
  EXPECT_TRUE(Same(All(), original));
  EXPECT_EQ(text.ExGetSel().cpMin, 100);
  EXPECT_EQ(text.ExGetSel().cpMax, 110) << "the text the paste went over, selected again";
  EXPECT_EQ(Editor.UndoStore.size(), before.UndoSteps - 1);
  EXPECT_TRUE(text.GetModify());
  ExpectProgressShownAndTakenAway("undo of the paste");

  shell.Clipboard[CF_TEXT] = "short";
  text.SetSel(100, 110);
  RunCommand(3);
  shell.Calls.clear();
  RunCommand(4);
  EXPECT_TRUE(Same(All(), original));
  EXPECT_TRUE(Shown().empty()) << "a short block goes without long work";
}

// The Replace dialog answered with «cat» → «cow» over the entire text, "All" pressed.
void ReplaceEveryCatWithCow(ScriptedShell& shell, bool prompt) {
  shell.FindDialogUsers.push_back([prompt](FindDialogParams& p) {
    p.PatternText = "cat";
    p.ReplaceField = "cow";
    p.EntireScope = true;
    p.PromptOnReplace = prompt;
    p.AllPressed = true;
    return FindDialogOk;
  });
}

// Replace-all makes the new text at once and puts it in as one whole-text step: the bar shows
// its progress, and Escape stops it with the text as it was.
TEST_F(LongWorkFlow, ReplaceAllShowsProgressAndEscapeStopsIt) {
  std::string start;
  while (start.size() < 400000) start += "cat and dog\r\n";
  StartWithLetter(start);
  const std::string before = All();
  text.SetSel(0, 0);
  ReplaceEveryCatWithCow(shell, false);
  RunCommand(14);
  EXPECT_EQ(All().find("cat"), std::string::npos) << "every match replaced";
  EXPECT_EQ(All().size(), before.size());
  ExpectProgressShownAndTakenAway("replace-all");
  UndoLastChange();
  EXPECT_EQ(All(), before) << "one step takes it back";

  shell.Calls.clear();
  const size_t steps = Editor.UndoStore.size();
  ReplaceEveryCatWithCow(shell, false);
  shell.EscapeAnswers = {true};
  RunCommand(14);
  EXPECT_GT(EscapeQuestions(), 0u);
  EXPECT_EQ(All(), before) << "stopped: the text as it was";
  EXPECT_EQ(Editor.UndoStore.size(), steps) << "and no step to take back";
}

TEST_F(LongWorkFlow, ReplacingWithAQuestionAtEachMatchShowsNoWaitCursor) {
  std::string start;
  while (start.size() < 1000) start += "cat and dog\r\n";
  StartWithLetter(start);
  text.SetSel(0, 0);
  ReplaceEveryCatWithCow(shell, true);
  shell.ReplaceAnswers = {ReplaceAnswerYes, ReplaceAnswerCancel};
  RunCommand(14);
  EXPECT_TRUE(Shown().empty()) << "the user is asked, the program does not wait";
}

}  // namespace

// A whole-text step builds its new text in a window beside the old one, which keeps its memory
// until the new one is whole. Where the control has no room for both, the step is not begun:
// the user is told, and the text, its mode, its undo and its modified mark stay as they were.
TEST_F(LongWorkFlow, AWholeTextStepWithoutRoomBesideTheOldTextIsNotBegun) {
  struct Cramped : TextModel {
    std::vector<std::string> asked;
    bool HasRoomFor(std::string_view bytes, uint8_t, bool replacing) override {
      asked.push_back(std::to_string(bytes.size()) + (replacing ? "|all" : "|beside"));
      return false;
    }
  };
  const std::string start = LongAnsiText() + "cat\r\n";
  const struct {
    const char* Name;
    bool WholeSelected;
    std::function<void()> Run;
  } operations[] = {
      {"conversion into OEM", false, [] { BlockConversionCommand(30); }},
      {"line breaks completed", false, [] { BlockConversionCommand(36); }},
      {"HTML cleanup", true, [] { TransformSelection(StripHtmlCode); }},
      {"replace-all", false, [this] {
         ReplaceEveryCatWithCow(shell, false);
         RunCommand(14);
       }},
  };
  shell.SystemMessages[8] = "Not enough memory.";
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.Name);
    Cramped cramped;
    cramped.ExLimitText(0x7FFFFFF0);
    cramped.SetText(start);
    cramped.SetModify(true);
    cramped.SetSel(0, operation.WholeSelected ? -1 : 0);
    Editor.EditWindow = &cramped;
    Editor.CodePageMode = CodePageAnsi;
    const size_t steps = Editor.UndoStore.size();
    shell.Calls.clear();
    operation.Run();
    EXPECT_TRUE(Same(cramped.GetTextRange({0, -1}), start));
    EXPECT_EQ(cramped.GetCodePage(), CodePageAnsi);
    EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
    EXPECT_TRUE(cramped.GetModify());
    EXPECT_EQ(Editor.UndoStore.size(), steps);
    // Asked first for the new text beside the old (a switch of mode may then ask for its own
    // window alone, and have no room for that either).
    ASSERT_FALSE(cramped.asked.empty());
    const std::string& first = cramped.asked.front();
    EXPECT_EQ(first.substr(first.find('|')), "|beside") << first;
    EXPECT_EQ(Boxes(), std::vector<std::string>{"MessageBox(TAVO2): Not enough memory."});
    EXPECT_TRUE(shell.CallsStartingWith("Progress").empty()) << "nothing begun";
    Editor.EditWindow = &text;
  }
}
