// Settings held in memory, for tests. Counts how often the key was opened and closed.
#pragma once

#include <map>
#include <string>

#include "platform/settings_store.h"

class MemorySettingsStore : public SettingsStore {
 public:
  struct Value {
    SettingType Type;
    std::string Data;
  };
  bool QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) override;
  bool SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) override;

  bool KeyExists = false;
  std::map<std::string, Value, std::less<>> Values;
  int Opens = 0;
  int Closes = 0;
};
