// Every setting the editor stores, given hostile values through the settings store: wrong types
// and sizes, every boundary of its range, the extremes of 32 bits, empty and 64 KB texts. Each
// row checks the value the editor then uses, not the raw read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/commands/edit_host.h"
#include "editor/commands/startup.h"
#include "editor/convert/convert_dialog.h"
#include "editor/convert/frames.h"
#include "editor/files/recent_files.h"
#include "editor/search/find.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/view/code_page_mode.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/portable/memory_settings.h"
#include "platform/portable/text_model.h"
#include "support/scripted_shell.h"

namespace {

using Stored = MemorySettingsStore::Value;

// Lays the number out lowest byte first, as the store holds it: 0x01000000 becomes the bytes 0, 0,
// 0, 1. The braced list of characters keeps zero bytes, which a C string would end at.
Stored Dword(uint32_t v) {
  return {SettingType::Dword, std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)}};
}
// The closing zero counts as stored data, so Text("word") is five bytes long.
Stored Text(const std::string& text) { return {SettingType::String, text + '\0'}; }
// Stores the bytes exactly as given, for the types, lengths and missing closing zeros that the
// other helpers cannot produce.
Stored Raw(SettingType type, std::string data) { return {type, std::move(data)}; }
Stored Record(const WindowPlacementRecord& r) { return {SettingType::Binary, EncodePlacement(r)}; }

// Cast from the Windows registry's numbers for these types. No setting here is stored as one of
// them, so a value of such a type has to read as if it were absent.
constexpr SettingType ExpandSz = SettingType(2), MultiSz = SettingType(7), Qword = SettingType(11);
const std::string Big(65536, 'q');

// Values of another type or size than an integer: each must read as the integer's default.
std::vector<Stored> NotAnInteger() {
  // Several rows carry a 1 that would come through if only the bytes were looked at: the four-byte
  // Binary value has the right size but the wrong type, and the Dword values have the right type
  // but 2, 8 or 0 bytes.
  return {Text("1"),
          Text(""),
          Raw(SettingType::Binary, std::string("\1\0\0\0", 4)),
          Raw(SettingType::Dword, std::string("\1\0", 2)),
          Raw(SettingType::Dword, std::string("\1\0\0\0\0\0\0\0", 8)),
          Raw(SettingType::Dword, ""),
          Raw(Qword, std::string("\1\0\0\0\0\0\0\0", 8)),
          Raw(SettingType::String, Big + '\0'),
          Raw(SettingType::Binary, Big)};
}
// ... and of another type or size than a text: each must read as the empty text.
std::vector<Stored> NotAText() {
  // Read without a type check, the first row would come out as "AAAA" and the next three as "abc".
  // The last two have the right type and are refused for their length, with and without a closing
  // zero.
  return {Dword(0x41414141),
          Raw(SettingType::Binary, std::string("abc\0", 4)),
          Raw(ExpandSz, std::string("abc\0", 4)),
          Raw(MultiSz, std::string("abc\0\0", 5)),
          Raw(SettingType::String, Big + '\0'),
          Raw(SettingType::String, Big)};
}
// ... and than the 44-byte placement record.
std::vector<Stored> NotARecord() {
  // The sizes 43 and 45 lie on either side of the accepted 44, and the String row has the right
  // size under the wrong type.
  const std::string good = EncodePlacement({});
  return {Dword(44),
          Raw(SettingType::String, good),
          Raw(SettingType::Binary, good.substr(0, 43)),
          Raw(SettingType::Binary, good + '\0'),
          Raw(SettingType::Binary, ""),
          Raw(SettingType::Binary, Big)};
}

// Chooses which of the three lists of wrong values a setting is run against.
enum class Kind { Integer, TextValue, PlacementRecord };

// One way the editor uses one stored value.
struct SettingUse {
  // The name the value is stored under. It need not be unique: "SizeW" has one row for the
  // character format and another for the size command.
  std::string Name;
  Kind Type;
  std::function<std::string()> Used;  // what the editor makes of the stored value, as text
  std::string Default;                // what it uses when nothing usable is stored
  // Pairs of a stored value of the right type and the text Used must then return. Wrong types and
  // sizes are not listed here, because the test adds them according to Type.
  std::vector<std::pair<Stored, std::string>> Cases;
};

// Results are compared as text, so one table can hold numbers, names and rectangles. The 64-bit
// parameter takes both signed values and unsigned 32-bit ones without changing them.
std::string Number(int64_t v) { return std::to_string(v); }

// Connects the global Editor to a text model, a settings store in memory and a scripted shell, all
// owned by the fixture. A row of the table puts one value in the store, lets the editor's own code
// read it and returns the outcome as text.
class StoredSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    text.ExLimitText(0x7FFFFFF0);
    Editor.EditWindow = &text;
    Editor.Settings = &settings;
    Editor.ShellServices = &shell;
    ResetEditorState();
    // Set after ResetEditorState, here and in Run, so that the reset cannot undo it.
    Editor.StatusBarWindow = &statusBar;
    // With the key present, the "absent" case is about a missing value and not a missing key.
    settings.KeyExists = true;
  }
  // Editor outlives the fixture, whose text, store and shell end with each test. Clearing the
  // pointers keeps the next test from reaching destroyed objects.
  void TearDown() override {
    Editor.EditWindow = nullptr;
    Editor.Settings = nullptr;
    Editor.ShellServices = nullptr;
    ResetEditorState();
  }

  std::string Face(uint8_t mode) { return CodePageCharFormat(mode).FaceName; }

  // The recent files in their menu order, as the File menu lists them.
  std::string RecentMenu() {
    // Positions without a path are skipped, so gaps leave no mark in the result. The joining "|"
    // cannot be part of a Windows file name, which keeps the entries apart.
    std::string listed;
    for (int position = 0; position < RecentFileCount; ++position) {
      RecentFileItem item = RecentFileLabel(position);
      if (item.Path.empty()) continue;
      listed += (listed.empty() ? "" : "|") + item.Path;
    }
    return listed;
  }

  // Where the caret goes when a listed file is opened again: slot d holds C:\doc.txt and the
  // caret starts at 7 of 100 bytes.
  std::string CaretRestored(int digit) {
    text.SetText(std::string(100, 'x'));
    // 7 is the mark for "nothing restored": the usable stored positions in the table are 0, 50 and
    // 100 or more, so a 7 afterwards means that the caret was left alone.
    text.SetSel(7, 7);
    // LIST names just this slot, so adding the same path again finds the stored entry and, with
    // it, the caret value that Run has put in the store.
    settings.Values["LIST"] = Text(std::string(1, char('0' + digit)));
    settings.Values[RecentPathSetting(digit)] = Text("C:\\doc.txt");
    AddRecentFile("C:\\doc.txt", true);
    return Number(text.ExGetSel().cpMin);
  }

  std::string FindHistory() {
    // Emptied first, so that the listed entries can come only from the stored history.
    text.SetText("");
    std::string listed;
    for (const std::string& entry : PrepareFindDialog().History) listed += (listed.empty() ? "" : "|") + entry;
    return listed;
  }

  // Gives "none" for a refused record and otherwise the six fields the DEF rows compare. A show
  // command of -1, 0 or 2 comes back as 1, and flags of -1 come back as 7, only the low three
  // bits. The minimum and maximum points are not printed: the rows with extreme values there
  // expect the whole record to be refused. So do a length other than 44, a rectangle without width
  // or upside down, and an edge outside -32768 to 32767.
  std::string Placement() {
    WindowPlacementRecord r;
    if (!ReadStoredPlacement(&r)) return "none";
    std::string out;
    for (int32_t v : {r.ShowCommand, r.Flags, r.Left, r.Top, r.Right, r.Bottom}) out += Number(v) + " ";
    out.pop_back();
    return out;
  }

  // The functions in the returned rows hold a pointer to this fixture, so the rows must not be
  // kept beyond the test that asked for them.
  std::vector<SettingUse> Uses();

  // Runs one use with one stored value (or none) and gives what the editor used.
  std::string Run(const SettingUse& use, const Stored* value) {
    // Everything is cleared before the one value is stored, since rows share names and some of
    // them add entries of their own, such as LIST or the paths. The value has to be in place
    // before Used runs, because Used does the reading. A null value leaves the name absent.
    settings.Values.clear();
    ResetEditorState();
    Editor.StatusBarWindow = &statusBar;
    text.SetText("");
    if (value) settings.Values[use.Name] = *value;
    return use.Used();
  }

  TextModel text;
  MemorySettingsStore settings;
  ScriptedShell shell;
  // Only its address matters: it stands in for a window handle that is not null.
  int statusBar = 0;
};

// Builds the table anew on each call. The small helpers come first; they wrap a getter in the
// editor's own read, or give the cases that several settings share with just the fallback
// differing.
std::vector<SettingUse> StoredSettings::Uses() {
  // Runs the whole start-up read and then looks at the Editor field, so the check sees the value
  // after its conversion. The getter is captured by copy because the returned function outlives
  // this call.
  const auto startup = [](auto field) {
    return [field] {
      ReadStartupSettings();
      return Number(int64_t(field()));
    };
  };
  // The mode picks the setting group: 0 reads the names ending in W, 1 those in D and 2 those in
  // K.
  const auto format = [](uint8_t mode, auto field) {
    return [mode, field] { return Number(int64_t(field(CodePageCharFormat(mode)))); };
  };
  const auto formatter = [](auto field) { return [field] { return Number(field(ReadFormatSettings())); }; };
  // Any number other than zero counts as set, including those that are negative as signed
  // integers.
  const std::vector<std::pair<Stored, std::string>> flag = {{Dword(0), "0"},          {Dword(1), "1"},
                                                            {Dword(2), "1"},          {Dword(0x7FFFFFFF), "1"},
                                                            {Dword(0x80000000), "1"}, {Dword(0xFFFFFFFF), "1"}};
  const std::vector<std::pair<Stored, std::string>> colour = {
      {Dword(0), "0"}, {Dword(0x00FFFFFF), "16777215"}, {Dword(0x000000FF), "255"}, {Dword(0x00FF0000), "16711680"}};
  // A colour with anything in its top byte is refused as a whole and not masked: for "Bk",
  // 0xFF000008 gives the fallback 12632256, where masking would have left 8.
  const auto badColour = [](const std::string& fallback) {
    return std::vector<std::pair<Stored, std::string>>{{Dword(0x01000000), fallback},
                                                       {Dword(0x7FFFFFFF), fallback},
                                                       {Dword(0x80000000), fallback},
                                                       {Dword(0xFFFFFFFF), fallback},
                                                       {Dword(0xFF000008), fallback}};
  };
  // Takes the first list by value, so the shared colour list stays as it was for the next row.
  const auto join = [](std::vector<std::pair<Stored, std::string>> a,
                       const std::vector<std::pair<Stored, std::string>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Zero and negative numbers mean "not set" and give the fallback, while a positive height is
  // brought into 20 to 520. The sign is looked at first: 0xFFFFFFFF is -1 and gives the fallback,
  // not 520.
  const auto height = [](const std::string& fallback) {
    return std::vector<std::pair<Stored, std::string>>{{Dword(0), fallback},
                                                       {Dword(1), "20"},
                                                       {Dword(19), "20"},
                                                       {Dword(20), "20"},
                                                       {Dword(200), "200"},
                                                       {Dword(520), "520"},
                                                       {Dword(521), "520"},
                                                       {Dword(0x7FFFFFFF), "520"},
                                                       {Dword(0xFFFFFFFF), fallback},
                                                       {Dword(0x80000000), fallback}};
  };
  // Only the two lowest bits are kept: 7 becomes 3, and 4 becomes 0.
  const auto effects = std::vector<std::pair<Stored, std::string>>{
      {Dword(0), "0"}, {Dword(1), "1"},          {Dword(2), "2"},          {Dword(3), "3"},         {Dword(4), "0"},
      {Dword(7), "3"}, {Dword(0x7FFFFFFF), "3"}, {Dword(0x80000000), "0"}, {Dword(0xFFFFFFFF), "3"}};
  // Values above 255 are refused and not cut to a byte. 460 is 256 + 204, so for "SetD" a cut
  // would give 204 where the fallback 255 is expected.
  const auto charset = [](const std::string& fallback) {
    return std::vector<std::pair<Stored, std::string>>{{Dword(0), "0"},
                                                       {Dword(1), "1"},
                                                       {Dword(204), "204"},
                                                       {Dword(255), "255"},
                                                       {Dword(256), fallback},
                                                       {Dword(460), fallback},
                                                       {Dword(0x7FFFFFFF), fallback},
                                                       {Dword(0x80000000), fallback},
                                                       {Dword(0xFFFFFFFF), fallback}};
  };
  // 31 characters and the closing zero fill the 32 places Windows has for a face name, so this is
  // the longest one that fits.
  const std::string face31(31, 'F');
  const auto faces = std::vector<std::pair<Stored, std::string>>{
      {Text(""), ""},
      {Text("Courier New"), "Courier New"},
      {Text(face31), face31},
      {Text(face31 + "F"), ""},                        // one too long: empty, never a cut name
      {Raw(SettingType::String, "Lucida"), "Lucida"},  // stored without its zero
      {Raw(SettingType::String, std::string("Ab\0cd\0", 6)), "Ab"}};
  // Negative numbers become 0 and anything above 80 becomes 80. An indent is brought into range,
  // unlike a code page or character set, which falls back to its default.
  const auto indent = std::vector<std::pair<Stored, std::string>>{
      {Dword(0), "0"},   {Dword(1), "1"},           {Dword(40), "40"},        {Dword(80), "80"},
      {Dword(81), "80"}, {Dword(0x7FFFFFFF), "80"}, {Dword(0xFFFFFFFF), "0"}, {Dword(0x80000000), "0"}};
  // Both ends of the accepted range, 0 and 5, are tried, and 6 is the first number refused. The
  // fallback differs because the source starts at 0 and the target at 2.
  const auto codePage = [](const std::string& fallback) {
    return std::vector<std::pair<Stored, std::string>>{{Dword(0), "0"},
                                                       {Dword(4), "4"},
                                                       {Dword(5), "5"},
                                                       {Dword(6), fallback},
                                                       {Dword(0xFFFFFFFF), fallback},
                                                       {Dword(0x7FFFFFFF), fallback},
                                                       {Dword(0x80000000), fallback}};
  };

  // "WW" accepts just two numbers, 0 and 1048704. The latter is 0x100000 + 0x80, and each of these
  // bits alone gives the default, as do its neighbours 1048703 and 1048705. "NO" is stored the
  // other way round from the field it sets: a stored 1 turns MultiLevelUndo off, and 0 or an
  // absent value leaves it on. This is why it has its own list in place of the shared flag cases.
  std::vector<SettingUse> uses = {
      {"WW", Kind::Integer, startup([] { return Editor.WordWrap; }), "1048704",
       {{Dword(0), "0"},
        {Dword(1048704), "1048704"},
        {Dword(1), "1048704"},
        {Dword(0x80), "1048704"},
        {Dword(0x100000), "1048704"},
        {Dword(1048703), "1048704"},
        {Dword(1048705), "1048704"},
        {Dword(0x7FFFFFFF), "1048704"},
        {Dword(0x80000000), "1048704"},
        {Dword(0xFFFFFFFF), "1048704"}}},
      {"NO", Kind::Integer, startup([] { return Editor.MultiLevelUndo; }), "1",
       {{Dword(0), "1"}, {Dword(1), "0"}, {Dword(7), "0"}, {Dword(0x7FFFFFFF), "0"}, {Dword(0x80000000), "0"},
        {Dword(0xFFFFFFFF), "0"}}},
      {"ST", Kind::Integer, [] { return Number(ReadSettingInt(Setting::ST) != 0); }, "1", flag},
      {"TL", Kind::Integer, [] { return Number(ReadSettingInt(Setting::TL) != 0); }, "1", flag},
      {"BIG", Kind::Integer, startup([] { return Editor.BigButtons; }), "0", flag},
      {"AU", Kind::Integer, startup([] { return Editor.RestorePlacement; }), "1", flag},
      {"DEF", Kind::PlacementRecord, [this] { return Placement(); }, "none",
       {{Record({44, 0, 1, -1, -1, -1, -1, 10, 20, 610, 420}), "1 0 10 20 610 420"},
        {Record({44, 2, 3, -1, -1, -8, -8, 10, 20, 610, 420}), "3 2 10 20 610 420"},
        {Record({44, 0, 2, -1, -1, -1, -1, 10, 20, 610, 420}), "1 0 10 20 610 420"},  // minimised
        {Record({44, 0, 0, -1, -1, -1, -1, 10, 20, 610, 420}), "1 0 10 20 610 420"},  // hidden
        {Record({44, 0, -1, -1, -1, -1, -1, 10, 20, 610, 420}), "1 0 10 20 610 420"},
        {Record({44, -1, 1, -1, -1, -1, -1, 10, 20, 610, 420}), "1 7 10 20 610 420"},
        {Record({40, 0, 1, -1, -1, -1, -1, 10, 20, 610, 420}), "none"},
        {Record({44, 0, 1, -1, -1, -1, -1, 10, 20, 10, 420}), "none"},  // no width
        {Record({44, 0, 1, -1, -1, -1, -1, 10, 420, 610, 20}), "none"},  // upside down
        {Record({44, 0, 1, -1, -1, -1, -1, -32768, -32768, 32767, 32767}), "1 0 -32768 -32768 32767 32767"},
        {Record({44, 0, 1, -1, -1, -1, -1, -32769, 20, 610, 420}), "none"},
        {Record({44, 0, 1, -1, -1, -1, -1, 10, 20, 32768, 420}), "none"},
        {Record({44, 0, 1, INT32_MIN, -1, -1, -1, 10, 20, 610, 420}), "none"},
        {Record({44, 0, 1, -1, -1, -1, INT32_MAX, 10, 20, 610, 420}), "none"},
        {Record({44, 0, 1, -1, -1, -1, -1, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}), "none"}}},
      // White text on the default white background could not be seen: the default colour.
      {"Cl", Kind::Integer, format(0, [](const CharFormat& f) { return f.TextColor; }), "8",
       join({{Dword(0), "0"}, {Dword(0x00FFFFFF), "8"}, {Dword(0x000000FF), "255"}, {Dword(0x00FF0000), "16711680"}},
            badColour("8"))},
      {"Bk", Kind::Integer,
       [this] {
         // The argument is the colour to fall back on, 12632256 in decimal. The result is taken
         // from the text control, so the row covers the way from the store to the window.
         ConfigureEditWindow(0x00C0C0C0);
         return Number(text.BackgroundColor());
       },
       "12632256", join(colour, badColour("12632256"))},
      {"HTML", Kind::Integer, [] { return Number(ReadSettingInt(Setting::HTML)); }, "16711680",
       join(colour, badColour("16711680"))},
      {"SizeW", Kind::Integer, format(0, [](const CharFormat& f) { return f.Height; }), "0", height("0")},
      {"SizeD", Kind::Integer, format(1, [](const CharFormat& f) { return f.Height; }), "0", height("0")},
      {"SizeK", Kind::Integer, format(2, [](const CharFormat& f) { return f.Height; }), "0", height("0")},
      // The size command one point larger, from the height it reads (default 200).
      {"SizeW", Kind::Integer,
       [] {
         // One point is 20 units, so an absent height counts as 200 and becomes 220, and a stored
         // 20 becomes 40. 500 reaches the upper end at 520, and 520 stays there.
         FontSizeCommand(49);
         // Read back from the store, so the row also covers what the command wrote: a value of the
         // wrong type must have been replaced by a proper number.
         return Number(ReadSettingInt("SizeW", Setting::SizeInDialogs));
       },
       "220",
       {{Dword(0), "220"},
        {Dword(20), "40"},
        {Dword(500), "520"},
        {Dword(520), "520"},
        {Dword(0x7FFFFFFF), "520"},
        {Dword(0xFFFFFFFF), "220"}}},
      {"EffW", Kind::Integer, format(0, [](const CharFormat& f) { return f.Effects; }), "0", effects},
      {"EffD", Kind::Integer, format(1, [](const CharFormat& f) { return f.Effects; }), "0", effects},
      {"EffK", Kind::Integer, format(2, [](const CharFormat& f) { return f.Effects; }), "0", effects},
      {"SetW", Kind::Integer, format(0, [](const CharFormat& f) { return f.CharSet; }), "204", charset("204")},
      {"SetD", Kind::Integer, format(1, [](const CharFormat& f) { return f.CharSet; }), "255", charset("255")},
      {"SetK", Kind::Integer, format(2, [](const CharFormat& f) { return f.CharSet; }), "1", charset("1")},
      {"FontW", Kind::TextValue, [this] { return Face(0); }, "", faces},
      {"FontD", Kind::TextValue, [this] { return Face(1); }, "", faces},
      {"FontK", Kind::TextValue, [this] { return Face(2); }, "", faces},
      {"IG", Kind::Integer, formatter([](const FormatSettings& s) { return s.IgnoreBreaks; }), "0",
       {{Dword(0), "0"}, {Dword(1), "1"}, {Dword(0x7FFFFFFF), "1"}, {Dword(0x80000000), "1"}, {Dword(0xFFFFFFFF), "1"}}},
      {"FI", Kind::Integer, formatter([](const FormatSettings& s) { return s.FirstIndent; }), "0", indent},
      {"LI", Kind::Integer, formatter([](const FormatSettings& s) { return s.LeftIndent; }), "0", indent},
      {"RI", Kind::Integer, formatter([](const FormatSettings& s) { return s.RightMargin; }), "80",
       {{Dword(0), "80"},
        {Dword(1), "10"},
        {Dword(9), "10"},
        {Dword(10), "10"},
        {Dword(72), "72"},
        {Dword(128), "128"},
        {Dword(129), "128"},
        {Dword(0x7FFFFFFF), "128"},
        {Dword(0xFFFFFFFF), "80"},
        {Dword(0x80000000), "80"}}},
      {"CP1", Kind::Integer, [] { return Number(ConvertDialogStartParams().Source); }, "0", codePage("0")},
      {"CP2", Kind::Integer, [] { return Number(ConvertDialogStartParams().Target); }, "2", codePage("2")},
      {"LIST", Kind::TextValue,
       [this] {
         // All ten paths are present, so LIST alone decides what is shown. Characters other than
         // digits are skipped and a repeated digit counts once: "5a4-3 " lists slots 5, 4 and 3,
         // and "9z9" lists slot 9 once. Eleven characters are more than there are slots, and the
         // whole text is then refused, not cut to ten.
         for (int d = 0; d < RecentFileCount; ++d) settings.Values[RecentPathSetting(d)] = Text("C:\\f" + Number(d));
         return RecentMenu();
       },
       "",
       {{Text(""), ""},
        {Text("0123456789"), "C:\\f0|C:\\f1|C:\\f2|C:\\f3|C:\\f4|C:\\f5|C:\\f6|C:\\f7|C:\\f8|C:\\f9"},
        {Text("9"), "C:\\f9"},
        {Text("9z9"), "C:\\f9"},
        {Text("9999999999"), "C:\\f9"},
        {Text("5a4-3 "), "C:\\f5|C:\\f4|C:\\f3"},
        {Text("01234567890"), ""}}},
  };
  // The first and the last slot stand for all ten, whose names are built from the digit. The
  // functions below capture the digit by value because they run after the loop has ended.
  for (int digit : {0, 9}) {
    // Three characters and 257 make 260, the longest path accepted; one more reads as the empty
    // text.
    const std::string path260 = "C:\\" + std::string(257, 'p');
    uses.push_back({RecentPathSetting(digit),
                    Kind::TextValue,
                    [this, digit] {
                      // LIST names just this slot, so its path comes up at menu position 0
                      // whichever digit it has.
                      settings.Values["LIST"] = Text(Number(digit));
                      return RecentFileLabel(0).Path;
                    },
                    "",
                    {{Text(""), ""},
                     {Text("C:\\a.txt"), "C:\\a.txt"},
                     {Text(path260), path260},
                     {Text(path260 + "p"), ""},
                     {Raw(SettingType::String, "C:\\b.txt"), "C:\\b.txt"}}});
    // A negative position means that none is stored, so the caret stays at 7. A position past the
    // end goes to the end of the text: 0x7FFFFFFF gives 100.
    uses.push_back({RecentCaretSetting(digit),
                    Kind::Integer,
                    [this, digit] { return CaretRestored(digit); },
                    "7",
                    {{Dword(0xFFFFFFFF), "7"},
                     {Dword(0), "0"},
                     {Dword(50), "50"},
                     {Dword(100), "100"},
                     {Dword(0x7FFFFFFF), "100"},
                     {Dword(0xFFFFFFFE), "7"},
                     {Dword(0x80000000), "7"}}});
    // 96 characters are the longest entry accepted. An entry in slot 9 alone is still listed, so
    // empty slots before it are passed over and do not end the history.
    uses.push_back({FindHistorySetting(digit),
                    Kind::TextValue,
                    [this] { return FindHistory(); },
                    "",
                    {{Text(""), ""},
                     {Text("word"), "word"},
                     {Text(std::string(96, 'w')), std::string(96, 'w')},
                     {Text(std::string(97, 'w')), ""}}});
  }
  return uses;
}

TEST_F(StoredSettings, EveryValueReadsAsTheEditorCanUseIt) {
  for (const SettingUse& use : Uses()) {
    SCOPED_TRACE(use.Name);
    // The absent case comes first and fixes the default that the values of a wrong type or size
    // must also give.
    EXPECT_EQ(Run(use, nullptr), use.Default) << "absent";
    // Type picks the list, so a new row gets its wrong types and sizes without naming them.
    const std::vector<Stored> wrong = use.Type == Kind::Integer     ? NotAnInteger()
                                      : use.Type == Kind::TextValue ? NotAText()
                                                                    : NotARecord();
    // The index goes into the message because rows in these lists have no names, and two of them
    // can share a type.
    for (size_t k = 0; k < wrong.size(); ++k)
      EXPECT_EQ(Run(use, &wrong[k]), use.Default)
          << "wrong type or size #" << k << ": type " << int(wrong[k].Type) << ", " << wrong[k].Data.size() << " bytes";
    for (const auto& [stored, expected] : use.Cases)
      EXPECT_EQ(Run(use, &stored), expected) << "type " << int(stored.Type) << ", " << stored.Data.size() << " bytes";
  }
}

// Each row of the table of stored values has its hostile cases above, and every name the editor
// reads or writes has its row, with the type the editor stores under it.
TEST_F(StoredSettings, EveryStoredNameHasItsRowAndItsCases) {
  // A set, because a name may have more than one row.
  std::set<std::string> tried;
  for (const SettingUse& use : Uses()) tried.insert(use.Name);
  for (size_t k = 0; k < SettingRuleCount(); ++k) {
    const SettingRule& rule = SettingRuleAt(k);
    if (rule.Check == SettingCheck::ControlOwned) continue;  // "TBS": the toolbar control reads it itself
    bool covered = false;
    // Compares addresses, so both calls must refer to the same rule table. A rule that serves
    // several names counts as covered once one of them has been tried.
    for (const std::string& name : tried) covered = covered || FindSettingRule(name) == &rule;
    EXPECT_TRUE(covered) << rule.Name << " has no hostile cases";
  }
  // The expected types are written out here and not taken from the rules, so a changed type in the
  // rule table shows up as a difference.
  const std::pair<std::string, SettingType> names[] = {
      {"WW", SettingType::Dword},   {"NO", SettingType::Dword},   {"ST", SettingType::Dword},
      {"TL", SettingType::Dword},   {"BIG", SettingType::Dword},  {"AU", SettingType::Dword},
      {"DEF", SettingType::Binary}, {"TBS", SettingType::Binary}, {"Cl", SettingType::Dword},
      {"Bk", SettingType::Dword},   {"HTML", SettingType::Dword}, {"IG", SettingType::Dword},
      {"FI", SettingType::Dword},   {"LI", SettingType::Dword},   {"RI", SettingType::Dword},
      {"CP1", SettingType::Dword},  {"CP2", SettingType::Dword},  {"LIST", SettingType::String}};
  for (const auto& [name, type] : names) {
    const SettingRule* rule = FindSettingRule(name);
    // Stops the test at a missing rule, since the next line reads through the pointer.
    ASSERT_NE(rule, nullptr) << name;
    EXPECT_EQ(rule->Type, type) << name;
  }
  // Relies on the order of PerCodePageSettings: the font names form the last group of this range,
  // so from FontGroup on the type is String and before it Dword. Another group placed between them
  // would need its own type here.
  for (int k = SizeGroup; k < FontGroup + CodePageModeCount; ++k) {
    const SettingRule* rule = FindSettingRule(PerCodePageSettings[k]);
    ASSERT_NE(rule, nullptr) << PerCodePageSettings[k];
    EXPECT_EQ(rule->Type, k >= FontGroup ? SettingType::String : SettingType::Dword) << PerCodePageSettings[k];
  }
  // All ten slots are tried here, where the table of cases takes only the first and the last.
  for (int d = 0; d < 10; ++d) {
    for (const auto& [name, type] :
         {std::pair{RecentPathSetting(d), SettingType::String}, std::pair{RecentCaretSetting(d), SettingType::Dword},
          std::pair{FindHistorySetting(d), SettingType::String}}) {
      const SettingRule* rule = FindSettingRule(name);
      ASSERT_NE(rule, nullptr) << name;
      EXPECT_EQ(rule->Type, type) << name;
    }
  }
  // Near misses of real names must find no rule: a slot digit with another letter after it, a
  // two-digit slot, and a name in the wrong case.
  EXPECT_EQ(FindSettingRule("0X"), nullptr);
  EXPECT_EQ(FindSettingRule("10"), nullptr);
  EXPECT_EQ(FindSettingRule("ww"), nullptr);
}

// The formatter run with the extremes of 32 bits in its margin and indents: lines of the
// clamped width, not of two thousand million blanks.
TEST_F(StoredSettings, FormattingWithExtremeMarginsStaysWithinTheClampedWidth) {
  // Each value goes through its own limit when the formatter reads it: the margin becomes 128 and
  // the left indent 80, while 0x80000000 is negative as a signed number and gives a first indent
  // of 0.
  settings.Values["RI"] = Dword(0x7FFFFFFF);
  settings.Values["LI"] = Dword(0x7FFFFFFF);
  settings.Values["FI"] = Dword(0x80000000);
  text.SetText("one two\r\n\r\nthree");
  // The selection is empty, and the expected result still has all the lines formatted.
  text.SetSel(0, 0);
  TransformBlock(FormatRight, -1, -1);
  // Margin 128, first indent 0, left indent 80: the empty line is 80 blanks and the 49 of its
  // free width (48 + 1), the last line 80 blanks and the 43 that put "three" at the margin.
  EXPECT_EQ(text.GetTextRange({0, -1}), std::string(121, ' ') + "one two\r\n" + std::string(129, ' ') + "\r\n" +
                                            std::string(123, ' ') + "three\r\n");
}

// A damaged word-wrap value never reaches the control's styles, and the menu check follows
// the value in use.
TEST_F(StoredSettings, TheWordWrapToggleStartsFromTheValueInUse) {
  // The damaged number gives WordWrapNone, the same value an absent setting gives, so the toggle
  // has one of its two known states to start from.
  settings.Values["WW"] = Dword(0xFFFFFFFF);
  ReadStartupSettings();
  EXPECT_EQ(Editor.WordWrap, WordWrapNone);
  // A second read has to replace the value from the first, which shows that a usable 0 is not
  // taken for a missing value.
  settings.Values["WW"] = Dword(0);
  ReadStartupSettings();
  EXPECT_EQ(Editor.WordWrap, WordWrapAtEdge);
}

TEST_F(StoredSettings, ATextControlThatCannotBeMadeIsReportedWithThePlatformsReason) {
  // The reason comes from the shell's last error number, looked up in its system messages, so both
  // have to be set before the report.
  shell.LastError = 1407;
  shell.SystemMessages[1407] = "Cannot find window class.";
  ReportNoEditWindow();
  // The message box receives text in the ANSI code page, so the expected sentence is converted in
  // the same way. It is copied into a string at once because the temporary AnsiBytes ends with
  // this statement.
  const std::string said = std::string(AnsiBytes("Не удалось создать окно для текста.").View());
  ASSERT_EQ(shell.CallsStartingWith("MessageBox").size(), 1u);
  EXPECT_EQ(shell.CallsStartingWith("MessageBox")[0], "MessageBox(TAVO2): " + said + "\r\nCannot find window class.");
  // Empties the log so that the next count covers the second report alone.
  shell.Calls.clear();
  // With no error number there is no reason to add, and the message must then end after its
  // sentence, without an empty second line.
  shell.LastError = 0;
  ReportNoEditWindow();
  ASSERT_EQ(shell.CallsStartingWith("MessageBox").size(), 1u);
  EXPECT_EQ(shell.CallsStartingWith("MessageBox")[0], "MessageBox(TAVO2): " + said);
  // Zero is what a process returns for success, so the exit code for a missing text window has to
  // differ from it.
  EXPECT_NE(NoEditWindowExitCode, 0);
}

}  // namespace
