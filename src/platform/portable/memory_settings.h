// Settings held in memory, for tests. Counts how often the key was opened and closed. Texts
// behave as the registry's do: one stored through SetText (Unicode set) is read through
// QueryValue in its 1251 spelling ("?" for what 1251 lacks), and one stored as bytes through
// SetValue is read through QueryText as what those 1251 bytes spell.
#pragma once

#include <map>
#include <string>

#include "platform/settings_store.h"

class MemorySettingsStore : public SettingsStore {
 public:
  struct Value {
    SettingType Type;
    std::string Data;
    bool Unicode = false;  // Data is UTF-8 text with its zero, written through SetText
  };
  bool QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) override;
  bool SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) override;
  bool QueryText(std::string_view name, size_t capacity, std::string* utf8) override;
  bool SetText(std::string_view name, std::string_view utf8, bool createKey) override;

  bool KeyExists = false;
  std::map<std::string, Value, std::less<>> Values;
  int Opens = 0;
  int Closes = 0;
};
