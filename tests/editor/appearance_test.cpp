// Fonts and colours on the portable text control: the font dialog's working values from and to
// the settings, the sample in each code page, the colour commands, and the HTML tag scan and
// highlighting with what it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/commands/commands.h"
#include "editor/commands/edit_host.h"
#include "editor/state/settings.h"
#include "editor/text/whole_text.h"
#include "editor/view/colors.h"
#include "editor/view/font_dialog.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/convert/html_tags.h"
#include "text_flow_fixture.h"

namespace {

// Runs the font, colour and HTML highlighting commands against a text control and a shell that
// record what is asked of them. The fixture tests queue the dialogs' answers in the shell, run a
// command by its number, and then compare the settings written, the shell's calls and the
// control's format calls. The plain tests call the list, choice and tag functions directly and
// need no editor state. Format calls pile up over a test, so a test that counts them notes the
// number before its command.
std::string S(BytesView bytes) { return std::string(bytes); }

class Appearance : public TextFlow {
 protected:
  void SetUp() override {
    TextFlow::SetUp();
    // Set after the base SetUp, so this store is the one in use in the test body whatever the base
    // installed. It keeps the names of written settings in order, which the tests on storing rely
    // on.
    Editor.Settings = &recording;
  }
  // ASSERT_TRUE returns from this helper only: after a command that was not handled the failure is
  // reported, but the test body goes on.
  void Run(uint16_t command) { ASSERT_TRUE(RunCommand(command)) << command; }
  RecordingSettings recording;
};

// ---- The font dialog ---------------------------------------------------------------------------

TEST_F(Appearance, AFontDialogWithoutStoredSettingsOpensOnTheCodePagesDefaults) {
  // Each row pairs a font command with its code page, the default character set and that set's
  // place in the dialog's list: 204 is entry 0, 255 entry 1, and 1 entry 2.
  const struct {
    uint16_t Command;
    uint8_t Page;
    int32_t CharSet;
    int CharSetIndex;
  } cases[] = {{40, CodePageAnsi, 204, 0}, {41, CodePageOem, 255, 1}, {42, CodePageKoi8, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    // Emptied for each case, so that the count of one below belongs to this command alone.
    shell.FontDialogOpenings.clear();
    Run(c.Command);
    ASSERT_EQ(shell.FontDialogOpenings.size(), 1u);
    const FontDialogParams& opened = shell.FontDialogOpenings.back();
    EXPECT_EQ(opened.CodePage, c.Page);
    EXPECT_EQ(opened.Height, 200);
    EXPECT_EQ(opened.Effects, 0u);
    EXPECT_EQ(opened.CharSet, c.CharSet);
    EXPECT_EQ(opened.Face, "");
    // The list starts at size 1 and a point is 20 units of height: 200 / 20 - 1 = 9.
    EXPECT_EQ(FontSizeIndexOfHeight(opened.Height), 9) << "size 10";
    EXPECT_EQ(FontCharSetIndex(opened.CharSet), c.CharSetIndex);
  }
  // No dialog user was queued, so each opening ends without a choice.
  EXPECT_TRUE(recording.Written.empty()) << "a cancelled dialog stores nothing";
}

TEST_F(Appearance, TheSampleIsTheFacePictureInTheCodePagesBytes) {
  ASSERT_EQ(FontSampleOem.size(), 72u);
  EXPECT_EQ(FontSampleOem.substr(0, 14), S(OemBytes("Face кривой?\r\n")));
  // The first line is 12 bytes plus the line break, so the box starts at offset 14. Its top edge
  // is a corner, six horizontal lines and the other corner in code page 866.
  EXPECT_EQ(FontSampleOem.substr(14, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  std::string ansi = FontSampleOem, koi8 = FontSampleOem;
  // The expected samples are made from the OEM one, byte by byte and in place. The letters and the
  // box must therefore both go through the same tables as the document's text.
  ApplyTable(ansi, OemToAnsiNumber);
  ApplyTable(koi8, OemToKoi8Number);
  EXPECT_EQ(FontDialogStartParams(CodePageOem).Sample, FontSampleOem);
  EXPECT_EQ(FontDialogStartParams(CodePageAnsi).Sample, ansi);
  EXPECT_EQ(FontDialogStartParams(CodePageKoi8).Sample, koi8);
  EXPECT_EQ(koi8.substr(14, 8), "\x82\x80\x80\x80\x80\x80\x80\x83") << "KOI8-R has the box drawing";
}

TEST_F(Appearance, StoredValuesOpenTheDialog) {
  // The last letter of a setting's name picks the font it belongs to: D for OEM here, W for ANSI
  // and K for KOI8 in the tests below.
  WriteSettingInt("SizeD", 240);
  WriteSettingInt("EffD", 3);
  WriteSettingInt("SetD", 204);
  WriteSettingString("FontD", "Courier New");
  const FontDialogParams opened = FontDialogStartParams(CodePageOem);
  EXPECT_EQ(opened.Height, 240);
  EXPECT_EQ(FontSizeIndexOfHeight(opened.Height), 11) << "size 12";
  EXPECT_EQ(opened.Effects, 3u);
  EXPECT_EQ(opened.CharSet, 204);
  EXPECT_EQ(opened.Face, "Courier New");
}

TEST(FontDialogLists, SizesAndCharacterSetsMapBothWays) {
  const struct {
    int32_t Height;
    int Index;
  } sizes[] = {{20, 0}, {39, 0}, {200, 9}, {240, 11}, {400, 19}, {419, 19}, {420, -1}, {19, -1}, {0, -1}, {-40, -1}};
  // The height is divided by 20 and rounded down, so 39 still counts as size 1 and 419 as size 20.
  // 420 would be size 21, past the end of the list, and 19 is below its start; both give -1, as do
  // zero and negative heights.
  for (const auto& c : sizes) EXPECT_EQ(FontSizeIndexOfHeight(c.Height), c.Index) << c.Height;
  EXPECT_EQ(FontCharSetIndex(204), 0);
  EXPECT_EQ(FontCharSetIndex(255), 1);
  EXPECT_EQ(FontCharSetIndex(1), 2);
  EXPECT_EQ(FontCharSetIndex(0), -1);
  EXPECT_EQ(FontCharSetIndex(460), -1);
}

TEST(FontDialogLists, TheFaceListHoldsEachFamilyOnceInAlphabeticalOrder) {
  using Faces = std::vector<std::string>;
  const struct {
    const char* What;
    Faces Enumerated, Listed;
  } cases[] = {
      {"nothing enumerated", {}, {}},
      {"one family once per character set and style",
       {"DejaVu Sans", "Tahoma", "DejaVu Sans", "DejaVu Sans", "Courier New", "DejaVu Sans"},
       {"Courier New", "DejaVu Sans", "Tahoma"}},
      {"sorted without regard to the case of Latin letters",
       {"tahoma", "Arial", "MS Sans Serif", "arial Black", "Marlett"},
       {"Arial", "arial Black", "Marlett", "MS Sans Serif", "tahoma"}},
      {"names of one family in another case are one, the first seen kept",
       {"Liberation Mono", "LIBERATION MONO", "liberation mono"}, {"Liberation Mono"}},
      {"a name that only starts like another stays", {"DejaVu Sans Mono", "DejaVu Sans", "DejaVu Sans Mono"},
       {"DejaVu Sans", "DejaVu Sans Mono"}},
      {"vertical and Cyrillic names are kept, after the Latin ones",
       {"\xd2\xe5\xf1\xf2", "@Arial", "Arial", "\xd2\xe5\xf1\xf2"}, {"@Arial", "Arial", "\xd2\xe5\xf1\xf2"}},
      {"an empty name is not a second empty entry", {"", "Arial", ""}, {"Arial"}},
  };
  // The order ignores Latin case, but the bytes must compare as unsigned: taken as a signed char,
  // \xd2 would be negative and put the Cyrillic name before @Arial.
  for (const auto& c : cases) EXPECT_EQ(FontFaceListEntries(c.Enumerated), c.Listed) << c.What;
}

TEST(FontDialogLists, TheChoiceIsReadFromTheControlsAndAListWithoutSelectionKeepsTheStoredValue) {
  FontDialogParams stored;
  stored.CodePage = CodePageKoi8;
  stored.Height = 520;  // beyond the list, after the size commands
  stored.CharSet = 238;  // a set the list does not name
  stored.Effects = 1;
  stored.Face = "Old";
  FontDialogControls controls;
  controls.FaceText = "Courier New";
  controls.Bold = true;
  controls.Italic = true;
  // Neither list index has been set in the controls, so height and character set come from the
  // stored values. Face and effects come from the controls: bold is 1 and italic 2, which makes 3.
  FontDialogParams chosen = FontDialogChoice(stored, controls);
  EXPECT_EQ(chosen.Height, 520);
  EXPECT_EQ(chosen.CharSet, 238);
  EXPECT_EQ(chosen.Effects, 3u);
  EXPECT_EQ(chosen.Face, "Courier New");
  EXPECT_EQ(chosen.CodePage, CodePageKoi8);
  controls.SizeIndex = 11;
  controls.CharSetIndex = 1;
  controls.Bold = false;
  controls.FaceText = "";
  // The choice starts from the stored values again, not from the earlier result. Index 11 gives
  // (11 + 1) * 20 = 240. An empty face text counts as a choice and replaces the old face, unlike a
  // list without selection.
  chosen = FontDialogChoice(stored, controls);
  EXPECT_EQ(chosen.Height, 240);
  EXPECT_EQ(chosen.CharSet, 255);
  EXPECT_EQ(chosen.Effects, 2u);
  EXPECT_EQ(chosen.Face, "") << "the empty first entry stores an empty face";
  // 31 characters and the closing zero fill the 32 bytes.
  controls.FaceText = std::string(40, 'f');
  EXPECT_EQ(FontDialogChoice(stored, controls).Face, std::string(31, 'f')) << "a face fits its 32 bytes";
}

TEST_F(Appearance, ApplyStoresFaceSetEffectsAndSizeInThisOrderThenAppliesTheCurrentModesFont) {
  Start("text", 1, 2);
  Editor.CodePageMode = CodePageAnsi;
  WriteSettingInt("SizeW", 300);
  // Forgets the SizeW written just above, so that the list below holds only what the dialog
  // stores.
  recording.Written.clear();
  // The queued function plays the user: it changes the working values, and returning true applies
  // them. The choice is size index 11 (240), set index 0 (204), bold on and italic off.
  shell.FontDialogUsers.push_back([](FontDialogParams& params) {
    params = FontDialogChoice(params, {"Courier New", 11, 0, true, false});
    return true;
  });
  const size_t before = text.FormatCalls().size();
  Run(41);
  EXPECT_EQ(recording.Written, (std::vector<std::string>{"FontD", "SetD", "EffD", "SizeD"}));
  EXPECT_EQ(ReadSettingString("FontD", 33), "Courier New");
  EXPECT_EQ(ReadSettingInt("SetD", -1), 204);
  EXPECT_EQ(ReadSettingInt("EffD", -1), 1);
  EXPECT_EQ(ReadSettingInt("SizeD", -1), 240);
  // The OEM font was edited in ANSI mode: the ANSI font is applied again, the view is as it was.
  ASSERT_GT(text.FormatCalls().size(), before);
  // 300 is SizeW, the font of the current mode; 240 here would mean that the OEM font just edited
  // had been put on an ANSI text.
  EXPECT_EQ(text.GetCharFormat(SCF_SELECTION).Height, 300);
  EXPECT_EQ(Selection(), (CharRange{1, 2}));
  EXPECT_FALSE(text.GetModify());
}

TEST_F(Appearance, ApplyingWithoutChangesStoresTheDefaults) {
  shell.FontDialogUsers.push_back([](FontDialogParams& params) {
    // The opened values go through their list indexes and back: 200 to 9 to 200, and set 1 to 2 to
    // 1. A default that had no list entry would be lost on this way.
    params = FontDialogChoice(params, {"", FontSizeIndexOfHeight(params.Height), FontCharSetIndex(params.CharSet),
                                       false, false});
    return true;
  });
  Run(42);
  EXPECT_EQ(ReadSettingString("FontK", 33), "");
  // The fallback -1 tells a missing setting from a stored one; with a fallback of 0 the check on
  // EffK would pass even if nothing had been written.
  EXPECT_EQ(ReadSettingInt("SetK", -1), 1);
  EXPECT_EQ(ReadSettingInt("EffK", -1), 0);
  EXPECT_EQ(ReadSettingInt("SizeK", -1), 200);
}

TEST_F(Appearance, TheSampleFormatFollowsTheChoice) {
  FontDialogParams params;
  params.Height = 240;
  params.Effects = 3;
  params.CharSet = 255;
  WriteSettingInt("Cl", 0x123456);
  // The second argument decides whether the colour from Cl goes into the format. When it is false
  // the mask leaves the colour out, and the control keeps the one it has.
  CharFormat format = FontSampleFormat(params, true);
  EXPECT_EQ(format.Height, 240);
  EXPECT_EQ(format.Effects, uint32_t(CFE_BOLD | CFE_ITALIC));
  EXPECT_EQ(format.CharSet, 255);
  EXPECT_EQ(format.PitchAndFamily, 48) << "no face: the modern family";
  EXPECT_EQ(format.TextColor, 0x123456u);
  EXPECT_TRUE(format.Mask & CFM_COLOR);
  params.Face = "Terminal";
  format = FontSampleFormat(params, false);
  EXPECT_STREQ(format.FaceName, "Terminal");
  EXPECT_EQ(format.PitchAndFamily, 0);
  EXPECT_FALSE(format.Mask & CFM_COLOR) << "the live sample keeps its colour";
}

// ---- Colours -----------------------------------------------------------------------------------

TEST_F(Appearance, TheColourChooserOpensOnTheSettingAndAChosenColourIsStoredAndApplied) {
  Start("some text", 2, 4);
  shell.WindowColor = 0xE0E0E0;
  // The answers are used up in order: command 47 takes the first for the text, and 46 the second
  // for the background.
  shell.ColorAnswers = {0x00FF00, 0x0000FF};
  Run(47);
  Run(46);
  // With nothing stored the text chooser opens on the default colour 8, and the background chooser
  // on the window colour: 0xE0E0E0 is 14737632.
  EXPECT_EQ(shell.CallsStartingWith("ColorChooser"),
            (std::vector<std::string>{"ColorChooser(8)", "ColorChooser(14737632)"}));
  EXPECT_EQ(ReadSettingInt("Cl", -1), 0x00FF00);
  EXPECT_EQ(ReadSettingInt("Bk", -1), 0x0000FF);
  const auto& last = text.FormatCalls().back();
  EXPECT_EQ(last.Scope, SCF_ALL);
  // With only the colour in the mask, face, size and effects of the text stay as they are.
  EXPECT_EQ(last.Format.Mask, CFM_COLOR);
  EXPECT_EQ(last.Format.TextColor, 0x00FF00u);
  EXPECT_EQ(text.BackgroundColor(), 0x0000FFu);
  EXPECT_FALSE(text.GetModify()) << "a colour is not a change of the document";
  EXPECT_EQ(Selection(), (CharRange{2, 4}));
}

// Text and background stored as one colour (every setting 0, say) would hide the text: both
// are shown in their defaults then, and any two different colours as they are stored.
TEST_F(Appearance, TextAndBackgroundOfOneColourAreShownInTheDefaults) {
  shell.WindowColor = 0xE0E0E0;
  struct Case {
    int32_t Cl, Bk;  // -1: not stored
    ColorRef Text, Background;
  } cases[] = {
      {0, 0, 8, 0xE0E0E0},
      {0xE0E0E0, -1, 8, 0xE0E0E0},  // the text in the window's own colour
      {0x123456, 0x123456, 8, 0xE0E0E0},
      {0, 0xFFFFFF, 0, 0xFFFFFF},
      {0x0000FF, -1, 0x0000FF, 0xE0E0E0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Cl) + " on " + std::to_string(c.Bk));
    // Without this the Bk of an earlier row would still be stored in a row that has -1, and the
    // fallback to the window colour would go untested.
    recording.Values.clear();
    WriteSettingInt("Cl", c.Cl);
    if (c.Bk >= 0) WriteSettingInt("Bk", c.Bk);
    ConfigureEditWindow(shell.WindowColor);
    EXPECT_EQ(text.BackgroundColor(), c.Background);
    EXPECT_EQ(CodePageCharFormat(CodePageAnsi).TextColor, c.Text);
  }
}

TEST_F(Appearance, ACancelledChooserChangesNothingAndDoesNotHighlight) {
  Start("a<b>c");
  WriteSettingInt("HTML", 0x112233);
  recording.Written.clear();
  // -1 stands for a cancelled chooser, one for each of the three commands.
  shell.ColorAnswers = {-1, -1, -1};
  const size_t formats = text.FormatCalls().size();
  const ColorRef background = text.BackgroundColor();
  Run(47);
  Run(46);
  // The text holds a tag, so a highlighting started by mistake would show in the number of format
  // calls.
  Run(52);
  EXPECT_EQ(shell.CallsStartingWith("ColorChooser").size(), 3u);
  EXPECT_EQ(shell.CallsStartingWith("ColorChooser").back(), "ColorChooser(1122867)");
  EXPECT_TRUE(recording.Written.empty());
  EXPECT_EQ(text.FormatCalls().size(), formats);
  EXPECT_EQ(text.BackgroundColor(), background);
}

// ---- HTML tags ---------------------------------------------------------------------------------

TEST(HtmlTagScan, TheLastUnclosedOpeningStartsTheTag) {
  // Ranges run from the opening to just past the closing bracket. A later opening replaces an
  // earlier one, and a closing bracket uses it up: in "<<<>>>" the opening at 2 meets the first
  // closing at 3, giving 2 to 4, and the other two closings find none. Comments get no special
  // treatment, so "<!-- a > b -->" ends at its first closing bracket.
  const struct {
    const char* Text;
    std::vector<CharRange> Tags;
  } cases[] = {
      {"a<b>c", {{1, 4}}},
      {"<>", {{0, 2}}},
      {"<a<b>", {{2, 5}}},
      {"x>y", {}},
      {"<a", {}},
      {"", {}},
      {"<", {}},
      {">", {}},
      {"a<b>c</b>d", {{1, 4}, {5, 9}}},
      {"<<<>>>", {{2, 4}}},
      {"<p>1 < 2</p>", {{0, 3}, {8, 12}}},
      {"<a href=\"x\">link</a> tail <", {{0, 12}, {16, 20}}},
      {"<!-- a > b -->", {{0, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::vector<CharRange> got = HtmlTagRanges(c.Text);
    // Stops here on a wrong count, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(got.size(), c.Tags.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.Tags[i]) << i;
  }
}

TEST_F(Appearance, HighlightingColoursTheTagsAndKeepsSelectionModifiedFlagAndView) {
  std::string page;
  for (int i = 0; i < 200; ++i) page += "line <b>" + std::to_string(i) + "</b>\r\n";
  // Both states are tried because the flag has to be put back: code that simply cleared it would
  // pass with false alone.
  for (bool modified : {false, true}) {
    SCOPED_TRACE(modified);
    Start(page, 30, 40);
    text.SetModify(modified);
    WriteSettingInt("Cl", 0x0000FF);
    WriteSettingInt("HTML", 0x00AA00);
    const size_t before = text.FormatCalls().size();
    Run(53);
    const auto& calls = text.FormatCalls();
    // 200 lines with an opening and a closing tag each make 400 tags.
    ASSERT_EQ(calls.size() - before, 1 + 400u) << "the whole text, then one per tag";
    EXPECT_EQ(calls[before].Selection, (CharRange{0, text.GetTextLength()}));
    EXPECT_EQ(calls[before].Format.TextColor, 0u) << "the text is black whatever Cl holds";
    EXPECT_EQ(calls[before].Format.Mask, CFM_COLOR);
    const std::vector<CharRange> tags = HtmlTagRanges(page);
    for (size_t i = 0; i < tags.size(); ++i) {
      EXPECT_EQ(calls[before + 1 + i].Selection, tags[i]);
      EXPECT_EQ(calls[before + 1 + i].Format.TextColor, 0x00AA00u);
    }
    EXPECT_EQ(Selection(), (CharRange{30, 40}));
    EXPECT_EQ(text.GetModify(), modified);
    // If redrawing stayed off after the command, the control would no longer paint its changes.
    EXPECT_TRUE(text.RedrawOn());
    EXPECT_EQ(All(), page) << "not a byte changes";
  }
}

TEST_F(Appearance, HighlightingKeepsTheViewWhereItWas) {
  std::string page;
  for (int i = 0; i < 300; ++i) page += "<i>" + std::to_string(i) + "</i>\r\n";
  // The caret on a line the view shows: selecting the whole text moves the view down, and it
  // comes back up to the line it showed.
  Start(page);
  text.LineScroll(120);
  const int32_t top = text.GetFirstVisibleLine();
  ASSERT_GT(top, 0);
  text.SetSel(text.LineIndex(top + 2), text.LineIndex(top + 2));
  // Makes sure that placing the caret did not scroll by itself; otherwise the check after the
  // command would compare with the wrong line.
  ASSERT_EQ(text.GetFirstVisibleLine(), top);
  Run(53);
  EXPECT_EQ(text.GetFirstVisibleLine(), top);
  EXPECT_EQ(Selection().cpMin, text.LineIndex(top + 2));
}

TEST_F(Appearance, AOneByteTextIsLeftAlone) {
  for (const char* one : {"<", "a"}) {
    Start(one);
    const size_t before = text.FormatCalls().size();
    Run(53);
    // Not even the pass that blackens the whole text is made.
    EXPECT_EQ(text.FormatCalls().size(), before) << one;
  }
}

TEST_F(Appearance, AChosenHtmlColourHighlightsAtOnce) {
  Start("a<b>c");
  shell.ColorAnswers = {0x0000AA};
  Run(52);
  EXPECT_EQ(ReadSettingInt("HTML", -1), 0x0000AA);
  // The last format call covers the tag, so the highlighting ran within command 52, without a
  // separate command 53.
  EXPECT_EQ(text.FormatCalls().back().Selection, (CharRange{1, 4}));
  EXPECT_EQ(text.FormatCalls().back().Format.TextColor, 0x0000AAu);
}

}  // namespace
