#include "core/settings.h"

#include <cstring>

#include "core/state.h"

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
  return int32_t(value);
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
  std::memcpy(buffer, data.data(), length);
  buffer[length] = 0;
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
