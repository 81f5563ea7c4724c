/*
 * Takes one code page's font settings on a round trip. FontDialogCommand loads them into
 * FontDialogParams, the shell's dialog changes those in place, and they are written back only when
 * the dialog answers true. FontDialogChoice turns the state of the controls into such params, and
 * FontSampleFormat turns params into the format of the preview; neither stores anything. Page
 * numbers from outside are checked before they select a setting.
 */
#include "editor/view/font_dialog.h"

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/view/code_page_mode.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/shell.h"

#include <algorithm>

namespace {

constexpr uint16_t FirstFontCommand = 40;
constexpr int32_t PointInTwips = 20;
constexpr uint8_t ModernFamily = 48;  // FF_MODERN | DEFAULT_PITCH
constexpr size_t FaceCapacity = 33;   // the face as it is read from its setting, terminator included

constexpr auto SampleBytes = OemBytes(
    "Face кривой?\r\n"
    "┌──────┐\r\n"
    "│ \\  / │\r\n"
    "│ O  O │\r\n"
    "│  ..  │\r\n"
    "│  ──  │\r\n"
    "└──────┘");
// Twelve characters of text, six picture lines of 8 and six line breaks of 2 bytes: 12 + 48 + 12 =
// 72, with one byte for each character in DOS 866.
static_assert(SampleBytes.Size == 72, "the face picture is 72 bytes");

}  // namespace

const std::string FontSampleOem(SampleBytes.Data, SampleBytes.Size);

namespace {

// The byte with its Latin capital made small; face names are compared so, as the list's lookup
// of the stored face does.
unsigned char FoldLatin(char c) {
  // Unsigned, so that bytes from 128 up sort after the Latin letters; as signed values they would
  // come before them.
  unsigned char b = static_cast<unsigned char>(c);
  return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

bool FaceBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return FoldLatin(x) < FoldLatin(y); });
}

}  // namespace

std::vector<std::string> FontFaceListEntries(std::vector<std::string> enumerated) {
  std::erase(enumerated, std::string());
  // std::unique drops only neighbours, so the sort must come first. Being stable, it keeps equal
  // names in the order they came: "Arial" followed by "ARIAL" leaves "Arial".
  std::stable_sort(enumerated.begin(), enumerated.end(), FaceBefore);
  auto same = [](const std::string& a, const std::string& b) { return !FaceBefore(a, b) && !FaceBefore(b, a); };
  enumerated.erase(std::unique(enumerated.begin(), enumerated.end(), same), enumerated.end());
  return enumerated;
}

int FontSizeIndexOfHeight(int32_t height) {
  // The division drops a part of a point: 210 twips give 10 points and index 9, while 520 give 26,
  // beyond the list, and so -1.
  const int32_t points = height / PointInTwips;
  return points >= 1 && points <= FontSizeCount ? int(points - 1) : -1;
}

int FontCharSetIndex(int32_t charSet) {
  for (int i = 0; i < 3; ++i)
    if (FontCharSets[i] == charSet) return i;
  return -1;
}

FontDialogParams FontDialogStartParams(uint8_t codePage) {
  // The page indexes SetDefaults below, so one out of range becomes ANSI first.
  if (codePage >= CodePageModeCount) codePage = CodePageAnsi;
  FontDialogParams params;
  params.CodePage = codePage;
  params.Height = ReadSettingInt(PerCodePageSetting(SizeGroup, codePage), Setting::SizeInDialogs);
  params.Effects = uint32_t(ReadSettingInt(PerCodePageSetting(EffGroup, codePage), Setting::EffDefault));
  params.CharSet = ReadSettingInt(PerCodePageSetting(SetGroup, codePage), SetDefaults[codePage]);
  params.Face = ReadSettingString(PerCodePageSetting(FontGroup, codePage), FaceCapacity);
  if (params.Face.size() > Setting::FontMaxChars) params.Face.resize(Setting::FontMaxChars);
  params.Sample = FontSampleOem;
  // The tables replace byte for byte in place, so the picture keeps its length. For the OEM page
  // it is already in the right bytes.
  if (codePage == CodePageAnsi) ApplyTable(params.Sample.data(), params.Sample.size(), OemToAnsiNumber);
  if (codePage == CodePageKoi8) ApplyTable(params.Sample.data(), params.Sample.size(), OemToKoi8Number);
  return params;
}

FontDialogParams FontDialogChoice(const FontDialogParams& stored, const FontDialogControls& controls) {
  // Starting from the stored values carries the page and the sample along and lets an index of -1
  // change nothing. Size index 9 gives 9 * 20 + 20 = 200 twips.
  FontDialogParams chosen = stored;
  chosen.Face = controls.FaceText.substr(0, Setting::FontMaxChars);
  if (controls.SizeIndex >= 0 && controls.SizeIndex < FontSizeCount)
    chosen.Height = int32_t(controls.SizeIndex) * PointInTwips + PointInTwips;
  if (controls.CharSetIndex >= 0 && controls.CharSetIndex < 3) chosen.CharSet = FontCharSets[controls.CharSetIndex];
  // Built from the two boxes alone: other bits in the stored effects are not carried over.
  chosen.Effects = (controls.Bold ? CFE_BOLD : 0u) | (controls.Italic ? CFE_ITALIC : 0u);
  return chosen;
}

CharFormat FontSampleFormat(const FontDialogParams& params, bool withColor) {
  CharFormat format;
  format.Mask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_SIZE | CFM_CHARSET | (withColor ? CFM_COLOR : 0u);
  format.Effects = params.Effects & (CFE_BOLD | CFE_ITALIC);
  format.Height = params.Height;
  format.CharSet = uint8_t(params.CharSet & 0xFF);
  if (withColor) format.TextColor = ShownTextColor(WindowColor());
  // A face too long for FaceName is cut one byte short of its size, because copy writes no
  // terminator and the next line needs room for it.
  const size_t n = params.Face.size() < sizeof format.FaceName ? params.Face.size() : sizeof format.FaceName - 1;
  params.Face.copy(format.FaceName, n);
  format.FaceName[n] = '\0';
  format.PitchAndFamily = n == 0 ? ModernFamily : 0;
  return format;
}

void ApplyFontDialogChoice(const FontDialogParams& params) {
  const uint8_t page = params.CodePage < CodePageModeCount ? params.CodePage : uint8_t(CodePageAnsi);
  WriteSettingString(PerCodePageSetting(FontGroup, page), params.Face);
  WriteSettingInt(PerCodePageSetting(SetGroup, page), params.CharSet);
  WriteSettingInt(PerCodePageSetting(EffGroup, page), int32_t(params.Effects));
  WriteSettingInt(PerCodePageSetting(SizeGroup, page), params.Height);
  // Comes after the writes, since it is given no params and can find the new font only in the
  // settings.
  ApplyCodePage();
}

void FontDialogCommand(uint16_t command) {
  const int page = int(command) - FirstFontCommand;
  Shell* shell = Editor.ShellServices;
  if (page < 0 || page >= CodePageModeCount || !shell) return;
  FontDialogParams params = FontDialogStartParams(uint8_t(page));
  if (shell->RunFontDialog(params)) ApplyFontDialogChoice(params);
}
