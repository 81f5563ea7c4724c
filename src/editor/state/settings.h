// The settings store: named values under HKEY_CURRENT_USER\Software\Vorn\Tavo2c (or the
// portable file with the same names and types). Read afresh at every use, written at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"
#include "platform/settings_store.h"

inline constexpr const char* SettingsSubkey = "Software\\Vorn\\Tavo2c";

// Every value name with its type and default, written down once.
struct IntSetting {
  const char* Name;
  int32_t Default;
};
struct StringSetting {
  const char* Name;
  uint32_t MaxChars;  // longest text the editor stores under it
};

namespace Setting {
inline constexpr IntSetting WW{"WW", 1048704};  // word-wrap style bits: 0 wraps, 1048704 does not
inline constexpr IntSetting NO{"NO", 0};        // non-zero: the control's own one-step undo
inline constexpr IntSetting ST{"ST", 1};        // status bar shown
inline constexpr IntSetting TL{"TL", 1};        // toolbar shown
inline constexpr IntSetting BIG{"BIG", 0};      // large toolbar buttons
inline constexpr IntSetting AU{"AU", 1};        // keep the window placement
inline constexpr IntSetting Cl{"Cl", 8};        // text colour 00BBGGRR
inline constexpr const char* Bk = "Bk";         // background colour; default: the system's window colour
inline constexpr IntSetting HTML{"HTML", 16711680};  // colour of HTML markup (pure blue)
inline constexpr int32_t SizeWhenApplied = 0;    // font height default where the font is applied
inline constexpr int32_t SizeInDialogs = 200;    // ... and in the size commands and the font dialog
inline constexpr int32_t EffDefault = 0;
inline constexpr uint32_t FontMaxChars = 31;
inline constexpr IntSetting IGInFormatter{"IG", 0};  // ignore single breaks, as the formatter reads it
inline constexpr IntSetting IGInOptions{"IG", 1};    // ... and as the options dialog shows it
inline constexpr IntSetting FI{"FI", 0};
inline constexpr IntSetting LI{"LI", 0};
inline constexpr IntSetting RI{"RI", 80};
inline constexpr IntSetting CP1{"CP1", 0};
inline constexpr IntSetting CP2{"CP2", 2};
inline constexpr StringSetting LIST{"LIST", 10};
inline constexpr int32_t RecentCaretDefault = -1;  // "<digit>FC"
inline constexpr uint32_t RecentPathMaxChars = 260;  // "<digit>F"
inline constexpr uint32_t FindHistoryMaxChars = 96;  // "0" ... "9"
inline constexpr const char* DEF = "DEF";  // window placement, REG_BINARY of 44 bytes
inline constexpr const char* TBS = "TBS";  // toolbar layout, owned by the toolbar control
}  // namespace Setting

// The per-code-page names: the five display names, then Size, Eff, Set and Font for W, D, K.
inline constexpr const char* PerCodePageSettings[17] = {
    "ANSI (1251)", "OEM (866)", "KOI8 R", "ISO", "MAC", "SizeW", "SizeD", "SizeK", "EffW",
    "EffD",        "EffK",      "SetW",   "SetD", "SetK", "FontW", "FontD", "FontK"};
enum PerCodePageGroup : int { SizeGroup = 5, EffGroup = 8, SetGroup = 11, FontGroup = 14 };
inline const char* PerCodePageSetting(PerCodePageGroup group, uint8_t mode) {
  return PerCodePageSettings[group + mode];
}
// "SetW", "SetD", "SetK" default to the code page's character set.
inline constexpr int32_t SetDefaults[3] = {204, 255, 1};

// "0F" ... "9F", "0FC" ... "9FC" and the find history "0" ... "9".
std::string RecentPathSetting(int digit);
std::string RecentCaretSetting(int digit);
std::string FindHistorySetting(int index);

// How a stored value is checked before the editor uses it. Settings come from outside (older
// versions, other tools, hand edits, a damaged hive): what the editor could not have written
// itself reads as the default, or is brought into range where a user would expect that.
enum class SettingCheck : uint8_t {
  AnyValue,      // every 32-bit value means something: zero or not
  Either,        // only Min or Max; any other value reads as the default
  InRange,       // outside [Min, Max] reads as the default
  Clamped,       // brought into [Min, Max]; a value below both Min and 1 reads as the default
  Colour,        // 00BBGGRR: a high byte other than 0 reads as the default
  Bits,          // only the bits of Max count
  Text,          // at most Max characters; a longer text reads as empty
  DigitList,     // at most Max characters; a digit "0" to "9" that came before reads as a free position
  Record,        // exactly Max bytes of REG_BINARY; the content is checked by its reader
  ControlOwned,  // REG_BINARY that only the control which wrote it reads
};

struct SettingRule {
  const char* Name;  // a '#' stands for any one digit "0" to "9"
  SettingType Type;
  SettingCheck Check;
  int32_t Default;  // where the reader passes a default of its own, that one is used
  int32_t Min;
  int32_t Max;  // for texts and records: the most characters or bytes
};

// Every value the editor stores, one row each: see SettingRules in settings.cpp, the one table
// to extend for a new value.
const SettingRule* FindSettingRule(std::string_view name);
size_t SettingRuleCount();
const SettingRule& SettingRuleAt(size_t index);
// A stored integer as the editor may use it; fallback is the reader's default.
int32_t CheckedSettingInt(const SettingRule& rule, int32_t stored, int32_t fallback);

// A value of the wrong type or size reads as defaultValue; a stored value is then checked by
// its row of the table.
int32_t ReadSettingInt(std::string_view name, int32_t defaultValue);
inline int32_t ReadSettingInt(const IntSetting& setting) { return ReadSettingInt(setting.Name, setting.Default); }

// The text colour "Cl" and the background "Bk" as the text is shown (windowColor: the system's
// window colour, the background's default). Stored as one colour (every value 0, say) the text
// could not be seen: then both are their defaults.
ColorRef ShownTextColor(ColorRef windowColor);
// The system's window colour as the shell gives it; white without a shell.
ColorRef WindowColor();
ColorRef ShownBackgroundColor(ColorRef windowColor);
// The buffer receives the stored text, or the empty string when the value is missing, is not a
// text, or does not fit in capacity bytes (terminator included) or in its row's length.
void ReadSettingString(std::string_view name, char* buffer, size_t capacity);
std::string ReadSettingString(std::string_view name, size_t capacity);
void WriteSettingString(std::string_view name, std::string_view text);
void WriteSettingInt(std::string_view name, int32_t value);

// The two direct accesses of the window placement: exactly 44 bytes of REG_BINARY; the write
// does not create the key.
constexpr size_t WindowPlacementSize = 44;
bool ReadWindowPlacement(std::string* record);
bool WriteWindowPlacement(std::string_view record);
