// The code-page mode on the portable text control: the mode commands, the format built from the
// mode's settings, what applying it keeps (bytes, modified flag, selection, top line, keyboard
// layout), the radio mark, and the size commands with their bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/commands/commands.h"
#include "editor/state/settings.h"
#include "editor/view/code_page_mode.h"
#include "engine/codepages/code_page_tables.h"
#include "text_flow_fixture.h"

namespace {

std::string S(BytesView bytes) { return std::string(bytes); }

class CodePageMode : public TextFlow {
 protected:
  void Run(uint16_t command) { ASSERT_TRUE(RunCommand(command)) << command; }
  // The format of the last application to the whole text, and the default one after it.
  const TextModel::FormatCall& LastWholeTextCall() {
    const auto& calls = text.FormatCalls();
    EXPECT_GE(calls.size(), 2u);
    return calls[calls.size() - 2];
  }
  // The height as it stands in the store (-1: none), not as a read checks it.
  int32_t StoredSize(const char* name) {
    auto found = settings.Values.find(name);
    if (found == settings.Values.end() || found->second.Data.size() != 4) return -1;
    const std::string& d = found->second.Data;
    return int32_t(uint8_t(d[0]) | uint32_t(uint8_t(d[1])) << 8 | uint32_t(uint8_t(d[2])) << 16 |
                   uint32_t(uint8_t(d[3])) << 24);
  }
};

TEST_F(CodePageMode, SwitchingModesKeepsEveryByteAndTheModifiedFlag) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  for (bool modified : {false, true}) {
    SCOPED_TRACE(modified);
    Start(all, 10, 20);
    text.SetModify(modified);
    Run(17);
    EXPECT_EQ(Editor.CodePageMode, CodePageOem);
    EXPECT_EQ(text.GetCodePage(), CodePageOem) << "the control reads the bytes as 866";
    Run(18);
    EXPECT_EQ(text.GetCodePage(), CodePageKoi8);
    Run(16);
    EXPECT_EQ(Editor.CodePageMode, CodePageAnsi);
    EXPECT_EQ(All(), all);
    EXPECT_EQ(text.GetModify(), modified);
    EXPECT_TRUE(Editor.UndoStore.empty());
  }
}

TEST_F(CodePageMode, TheOemModeShowsTheBytesAsOemCharacters) {
  Start(S(OemBytes("Привет ═══")));
  Run(17);
  EXPECT_EQ(text.DisplayedText(), u"Привет ═══");
}

TEST_F(CodePageMode, TheSelectionAndTheTopLineStay) {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    int32_t top, caretLine;
  };
  // The caret inside the view, and the view scrolled away from the caret (above it).
  for (const Case& c : {Case{"caret in view", 100, 110}, Case{"caret above the view", 120, 10}}) {
    SCOPED_TRACE(c.name);
    Start(lines);
    text.SetVisibleLineCount(20);
    const int32_t from = text.LineIndex(c.caretLine) + 2, to = from + 3;
    text.SetSel(from, to);
    text.LineScroll(c.top - text.GetFirstVisibleLine());
    ASSERT_EQ(text.GetFirstVisibleLine(), c.top);
    Run(17);
    EXPECT_EQ(Selection(), (CharRange{from, to}));
    EXPECT_EQ(text.GetFirstVisibleLine(), c.top);
    EXPECT_TRUE(text.RedrawOn());
    EXPECT_GT(text.InvalidateCount(), 0);
  }
}

TEST_F(CodePageMode, ApplyingTheFormatAloneLeavesTheWholeTextSelected) {
  Start("some text", 2, 3);
  ApplyCodePageFormat();
  EXPECT_EQ(Selection(), (CharRange{0, 9}));
}

TEST_F(CodePageMode, SwitchingEmptiesTheControlsOwnUndo) {
  Start("abc", 3, 3);
  text.ReplaceSel(true, "d");
  ASSERT_TRUE(text.CanUndo());
  Run(18);
  EXPECT_FALSE(text.CanUndo());
}

TEST_F(CodePageMode, TheRadioMarkFollowsTheMode) {
  Start("x");
  for (uint16_t command : {17, 18, 16}) {
    Run(command);
    EXPECT_EQ(shell.Calls.back(), "CheckMenuRadioItem(16,18," + std::to_string(command) + ")");
  }
}

TEST_F(CodePageMode, TheFormatComesFromTheModesSettings) {
  WriteSettingInt("SizeD", 240);
  WriteSettingInt("EffD", 0x7 | 0x40);  // bold, italic, underline and more: only bold and italic count
  WriteSettingInt("SetD", 0x1FF);       // only the low byte is a character set
  WriteSettingString("FontD", "Terminal");
  WriteSettingInt("Cl", 0x123456);
  Start("text");
  Run(17);
  const auto& call = LastWholeTextCall();
  EXPECT_EQ(call.Scope, SCF_SELECTION | SCF_ALL);
  EXPECT_EQ(call.Selection, (CharRange{0, 4})) << "with everything selected";
  const CharFormat& f = call.Format;
  EXPECT_EQ(f.Mask, CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET);
  EXPECT_EQ(f.Height, 240);
  EXPECT_EQ(f.Effects, CFE_BOLD | CFE_ITALIC);
  EXPECT_EQ(f.CharSet, 0xFF);
  EXPECT_STREQ(f.FaceName, "Terminal");
  EXPECT_EQ(f.PitchAndFamily, 0);
  EXPECT_EQ(f.TextColor, 0x123456u);
  EXPECT_EQ(f.Offset, 0);
  const auto& defaults = text.FormatCalls().back();
  EXPECT_EQ(defaults.Scope, SCF_DEFAULT) << "text typed later gets the same format";
  EXPECT_EQ(std::memcmp(&defaults.Format, &f, sizeof f), 0);
}

TEST_F(CodePageMode, AbsentSettingsGiveTheDefaults) {
  const uint8_t charsets[] = {204, 255, 1};
  for (uint16_t command : {16, 17, 18}) {
    SCOPED_TRACE(command);
    Start("text");
    Run(command);
    const CharFormat& f = LastWholeTextCall().Format;
    EXPECT_EQ(f.Height, 0) << "no height stored: 0 goes to the control";
    EXPECT_EQ(f.Effects, 0u);
    EXPECT_EQ(f.CharSet, charsets[command - 16]);
    EXPECT_EQ(f.FaceName[0], '\0');
    EXPECT_EQ(f.PitchAndFamily, 48) << "any modern face";
    EXPECT_EQ(f.TextColor, 8u);
  }
}

// A control under which applying a character set switches the keyboard layout, as the
// platform's may.
class LayoutSwitchingText : public TextModel {
 public:
  void SetCharFormat(uint32_t scope, const CharFormat& format) override {
    TextModel::SetCharFormat(scope, format);
    if (shell) shell->KeyboardLayout = 0x4090409;
  }
  ScriptedShell* shell = nullptr;
};

TEST_F(CodePageMode, TheKeyboardLayoutActiveBeforeIsActiveAfter) {
  LayoutSwitchingText switching;
  switching.shell = &shell;
  switching.ExLimitText(1 << 20);
  Editor.EditWindow = &switching;
  switching.SetText("text");
  shell.KeyboardLayout = 0x4190419;
  Run(17);
  EXPECT_EQ(shell.KeyboardLayout, 0x4190419u);
  Run(49);
  EXPECT_EQ(shell.KeyboardLayout, 0x4190419u);
  Editor.EditWindow = &text;
}

TEST_F(CodePageMode, SizeCommandsStepOnePointWithinTheirBounds) {
  struct Case {
    uint16_t command;
    int32_t stored;  // -1: none stored
    int32_t after;
  };
  const Case cases[] = {
      {49, -1, 220},   {50, -1, 180}, {49, 500, 520}, {49, 520, -520},
      {49, 600, -600}, {50, 100, 80}, {50, 80, -80},  {50, 60, -60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " from " + std::to_string(c.stored));
    settings.Values.clear();
    if (c.stored >= 0) WriteSettingInt("SizeW", c.stored);
    Start("text");
    const size_t applied = text.FormatCalls().size();
    Run(c.command);
    const bool changes = c.after > 0;
    EXPECT_EQ(StoredSize("SizeW"), changes ? c.after : -c.after);
    // A change is applied at once; no change applies nothing.
    if (changes) {
      ASSERT_GT(text.FormatCalls().size(), applied);
      EXPECT_EQ(LastWholeTextCall().Format.Height, c.after);
    } else {
      EXPECT_EQ(text.FormatCalls().size(), applied);
    }
  }
}

TEST_F(CodePageMode, SizeCommandsChangeTheCurrentModesHeightOnly) {
  Start("text");
  Run(18);
  Run(49);
  EXPECT_EQ(StoredSize("SizeK"), 220);
  EXPECT_EQ(StoredSize("SizeW"), -1);
  EXPECT_EQ(StoredSize("SizeD"), -1);
  EXPECT_EQ(Editor.CodePageMode, CodePageKoi8);
  EXPECT_EQ(LastWholeTextCall().Format.Height, 220);
  EXPECT_EQ(LastWholeTextCall().Format.CharSet, 1);
}

}  // namespace

// A long text is switched in a second window made beside the one that holds it, so both hold it
// for a while; the 32-bit control ran out of memory that way (10 MB read as DOS 866) and never
// came back. Without room for both the text is switched in its own window; without room even
// for that, the mode stays and the user is told.
TEST_F(CodePageMode, ALongSwitchWithoutRoomForTwoWindowsStillEndsWhole) {
  struct Cramped : TextModel {
    bool besideFits = true, inPlaceFits = true;
    std::vector<std::string> asked;
    int streamed = 0;
    bool HasRoomFor(std::string_view text, uint8_t mode, bool replacing) override {
      asked.push_back(std::to_string(text.size()) + "|" + std::to_string(mode) + (replacing ? "|all" : "|beside"));
      return replacing ? inPlaceFits : besideFits;
    }
    int32_t StreamInWhole(uint8_t mode, const CharFormat& format, EditStream& stream, bool undoable) override {
      ++streamed;
      return TextModel::StreamInWhole(mode, format, stream, undoable);
    }
  };
  const std::string line = "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0\r\n";
  std::string bytes;
  while (bytes.size() < LongWorkText) bytes += line;
  const std::string size = std::to_string(bytes.size());
  struct Case {
    bool beside, inPlace;
    uint8_t mode;
    int streamed;
    std::vector<std::string> asked;
    std::vector<std::string> boxes;
  } cases[] = {
      {true, true, CodePageOem, 1, {size + "|1|beside"}, {}},
      {false, true, CodePageOem, 0, {size + "|1|beside", size + "|1|all"}, {}},
      {false, false, CodePageAnsi, 0, {size + "|1|beside", size + "|1|all"}, {"MessageBox(TAVO2): Not enough memory."}},
  };
  shell.SystemMessages[8] = "Not enough memory.";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.beside) + std::to_string(c.inPlace));
    Cramped cramped;
    cramped.ExLimitText(0x7FFFFFF0);
    cramped.SetText(bytes);
    cramped.SetModify(true);
    cramped.besideFits = c.beside;
    cramped.inPlaceFits = c.inPlace;
    Editor.EditWindow = &cramped;
    Editor.CodePageMode = CodePageAnsi;
    shell.Calls.clear();
    RunCommand(17);
    EXPECT_EQ(cramped.asked, c.asked);
    EXPECT_EQ(cramped.streamed, c.streamed);
    EXPECT_EQ(Editor.CodePageMode, c.mode);
    EXPECT_EQ(cramped.GetCodePage(), c.mode);
    EXPECT_EQ(cramped.GetTextRange({0, -1}), bytes) << "no byte changes";
    EXPECT_TRUE(cramped.GetModify());
    EXPECT_EQ(shell.CallsStartingWith("MessageBox"), c.boxes);
    Editor.EditWindow = &text;
  }
}
