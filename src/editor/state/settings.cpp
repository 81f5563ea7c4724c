#include "editor/state/settings.h"

#include <cstring>
#include <iterator>

#include "editor/state/state.h"
#include "platform/shell.h"

namespace {

using enum SettingCheck;
constexpr SettingType I = SettingType::Dword, S = SettingType::String, B = SettingType::Binary;
constexpr int32_t Largest = INT32_MAX;

// Every stored value: its type, what the editor accepts and its default. Clamped are the values a
// user may have chosen beyond the editor's own range (margins, indents, font heights): the
// nearest value the editor offers is what such a user expects. Everything else that is out of
// range means nothing the editor could have written and reads as its default.
constexpr SettingRule SettingRules[] = {
    {"WW", I, Either, Setting::WW.Default, int32_t(WordWrapAtEdge), int32_t(WordWrapNone)},
    {"NO", I, AnyValue, Setting::NO.Default, 0, 0},
    {"ST", I, AnyValue, Setting::ST.Default, 0, 0},
    {"TL", I, AnyValue, Setting::TL.Default, 0, 0},
    {"BIG", I, AnyValue, Setting::BIG.Default, 0, 0},
    {"AU", I, AnyValue, Setting::AU.Default, 0, 0},
    {"DEF", B, Record, 0, 0, int32_t(WindowPlacementSize)},
    {"TBS", B, ControlOwned, 0, 0, 0},
    {"Cl", I, Colour, Setting::Cl.Default, 0, 0xFFFFFF},
    {"Bk", I, Colour, 0xFFFFFF, 0, 0xFFFFFF},  // the reader passes the system's window colour
    {"HTML", I, Colour, Setting::HTML.Default, 0, 0xFFFFFF},
    // The font dialog offers 1 to 20 points, the size commands step from 4 up to 26 points.
    {"SizeW", I, Clamped, Setting::SizeWhenApplied, 20, 520},
    {"SizeD", I, Clamped, Setting::SizeWhenApplied, 20, 520},
    {"SizeK", I, Clamped, Setting::SizeWhenApplied, 20, 520},
    {"EffW", I, Bits, Setting::EffDefault, 0, 3},  // 1 bold, 2 italic
    {"EffD", I, Bits, Setting::EffDefault, 0, 3},
    {"EffK", I, Bits, Setting::EffDefault, 0, 3},
    {"SetW", I, InRange, SetDefaults[CodePageAnsi], 0, 255},
    {"SetD", I, InRange, SetDefaults[CodePageOem], 0, 255},
    {"SetK", I, InRange, SetDefaults[CodePageKoi8], 0, 255},
    {"FontW", S, Text, 0, 0, int32_t(Setting::FontMaxChars)},
    {"FontD", S, Text, 0, 0, int32_t(Setting::FontMaxChars)},
    {"FontK", S, Text, 0, 0, int32_t(Setting::FontMaxChars)},
    {"IG", I, AnyValue, Setting::IGInFormatter.Default, 0, 0},
    // The ranges of the options dialog's up-down controls.
    {"FI", I, Clamped, Setting::FI.Default, 0, 80},
    {"LI", I, Clamped, Setting::LI.Default, 0, 80},
    {"RI", I, Clamped, Setting::RI.Default, 10, 128},
    {"CP1", I, InRange, Setting::CP1.Default, 0, 5},  // 5: UTF-8
    {"CP2", I, InRange, Setting::CP2.Default, 0, 5},
    {"LIST", S, DigitList, 0, 0, int32_t(Setting::LIST.MaxChars)},
    {"#F", S, Text, 0, 0, int32_t(Setting::RecentPathMaxChars)},
    {"#FC", I, InRange, Setting::RecentCaretDefault, -1, Largest},
    {"#", S, Text, 0, 0, int32_t(Setting::FindHistoryMaxChars)},
};

bool NameMatches(std::string_view pattern, std::string_view name) {
  if (pattern.size() != name.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    if (pattern[k] == '#' ? !(name[k] >= '0' && name[k] <= '9') : pattern[k] != name[k]) return false;
  }
  return true;
}

// A digit seen before becomes a free position, as a character that is no digit already is:
// every position keeps its place and each slot is listed once.
void KeepDistinctDigits(char* text) {
  bool seen[10] = {};
  for (size_t k = 0; text[k]; ++k) {
    const char c = text[k];
    if (c < '0' || c > '9') continue;
    if (seen[c - '0']) text[k] = '-';
    seen[c - '0'] = true;
  }
}

}  // namespace

const SettingRule* FindSettingRule(std::string_view name) {
  for (const SettingRule& rule : SettingRules)
    if (NameMatches(rule.Name, name)) return &rule;
  return nullptr;
}

size_t SettingRuleCount() { return std::size(SettingRules); }
const SettingRule& SettingRuleAt(size_t index) { return SettingRules[index]; }

int32_t CheckedSettingInt(const SettingRule& rule, int32_t stored, int32_t fallback) {
  switch (rule.Check) {
    case Either:
      return stored == rule.Min || stored == rule.Max ? stored : fallback;
    case InRange:
      return stored >= rule.Min && stored <= rule.Max ? stored : fallback;
    case Clamped:
      if (stored < rule.Min) return stored < 1 ? fallback : rule.Min;
      return stored > rule.Max ? rule.Max : stored;
    case Colour:
      return (uint32_t(stored) & 0xFF000000u) == 0 ? stored : fallback;
    case Bits:
      return int32_t(uint32_t(stored) & uint32_t(rule.Max));
    default:
      return stored;
  }
}

std::string RecentPathSetting(int digit) { return std::string(1, char('0' + digit)) + "F"; }
std::string RecentCaretSetting(int digit) { return std::string(1, char('0' + digit)) + "FC"; }
std::string FindHistorySetting(int index) { return std::string(1, char('0' + index)); }

int32_t ReadSettingInt(std::string_view name, int32_t defaultValue) {
  if (!Editor.Settings) return defaultValue;
  SettingType type;
  std::string data;
  // A value of another type or size is treated as absent.
  if (!Editor.Settings->QueryValue(name, 4, &type, &data) || type != SettingType::Dword || data.size() != 4)
    return defaultValue;
  uint32_t value = uint8_t(data[0]) | uint32_t(uint8_t(data[1])) << 8 | uint32_t(uint8_t(data[2])) << 16 |
                   uint32_t(uint8_t(data[3])) << 24;
  const SettingRule* rule = FindSettingRule(name);
  if (rule && rule->Type != SettingType::Dword) return defaultValue;
  return rule ? CheckedSettingInt(*rule, int32_t(value), defaultValue) : int32_t(value);
}

void ReadSettingString(std::string_view name, char* buffer, size_t capacity) {
  if (capacity == 0) return;
  buffer[0] = 0;
  if (!Editor.Settings) return;
  SettingType type;
  std::string data;
  if (!Editor.Settings->QueryValue(name, capacity, &type, &data) || type != SettingType::String) return;
  // The stored data normally ends with its zero; a value written without one still fits only
  // when the zero the reader adds fits too.
  size_t length = strnlen(data.data(), data.size());
  if (length + 1 > capacity) return;
  const SettingRule* rule = FindSettingRule(name);
  if (rule && (rule->Type != SettingType::String || length > size_t(rule->Max))) return;
  std::memcpy(buffer, data.data(), length);
  buffer[length] = 0;
  if (rule && rule->Check == SettingCheck::DigitList) KeepDistinctDigits(buffer);
}

std::string ReadSettingString(std::string_view name, size_t capacity) {
  std::string buffer(capacity, '\0');
  ReadSettingString(name, buffer.data(), capacity);
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

void WriteSettingString(std::string_view name, std::string_view text) {
  if (!Editor.Settings) return;
  std::string data(text);
  data.push_back('\0');
  Editor.Settings->SetValue(name, SettingType::String, data, true);
}

void WriteSettingInt(std::string_view name, int32_t value) {
  if (!Editor.Settings) return;
  uint32_t v = uint32_t(value);
  char data[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
  Editor.Settings->SetValue(name, SettingType::Dword, std::string_view(data, 4), true);
}

bool ReadWindowPlacement(std::string* record) {
  if (!Editor.Settings) return false;
  SettingType type;
  if (!Editor.Settings->QueryValue(Setting::DEF, WindowPlacementSize, &type, record)) return false;
  return type == SettingType::Binary && record->size() == WindowPlacementSize;
}

bool WriteWindowPlacement(std::string_view record) {
  if (!Editor.Settings || record.size() != WindowPlacementSize) return false;
  return Editor.Settings->SetValue(Setting::DEF, SettingType::Binary, record, false);
}

namespace {

bool ColorsAlike(ColorRef windowColor) {
  return ReadSettingInt(Setting::Cl) == ReadSettingInt(Setting::Bk, int32_t(windowColor));
}

}  // namespace

ColorRef ShownTextColor(ColorRef windowColor) {
  return ColorRef(ColorsAlike(windowColor) ? Setting::Cl.Default : ReadSettingInt(Setting::Cl));
}

ColorRef ShownBackgroundColor(ColorRef windowColor) {
  return ColorsAlike(windowColor) ? windowColor : ColorRef(ReadSettingInt(Setting::Bk, int32_t(windowColor)));
}

ColorRef WindowColor() { return Editor.ShellServices ? Editor.ShellServices->SystemWindowColor() : 0xFFFFFF; }
