#include "platform/settings_store.h"

#include <cstring>

#include "engine/files/path_names.h"

bool SettingsStore::QueryText(std::string_view name, size_t capacity, std::string* utf8) {
  SettingType type;
  std::string data;
  // A 1251 text never needs more bytes than UTF-16 units; a marked one may need up to three.
  if (!QueryValue(name, capacity * 3 + UnicodeTextMarker.size(), &type, &data) || type != SettingType::String)
    return false;
  // Data stored without a zero is kept whole.
  data.resize(strnlen(data.data(), data.size()));
  if (data.starts_with(UnicodeTextMarker))
    *utf8 = data.substr(UnicodeTextMarker.size());
  else
    *utf8 = Utf8FromAnsi(data);
  // The zero takes one unit, so capacity 4 admits three; on false, *utf8 is already overwritten.
  return Utf16Length(*utf8) + 1 <= capacity;
}

bool SettingsStore::SetText(std::string_view name, std::string_view utf8, bool createKey) {
  bool exact = true;
  std::string data = AnsiFromUtf8(utf8, &exact);
  if (!exact) data = std::string(UnicodeTextMarker) + std::string(utf8);
  // Added after the form is chosen, so both end in a zero.
  data.push_back('\0');
  return SetValue(name, SettingType::String, data, createKey);
}
