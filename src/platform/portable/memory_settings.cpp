#include "platform/portable/memory_settings.h"

bool MemorySettingsStore::QueryValue(std::string_view name, size_t capacity, SettingType* type,
                                     std::string* data) {
  if (!KeyExists) return false;
  ++Opens;
  auto found = Values.find(name);
  bool ok = found != Values.end() && found->second.Data.size() <= capacity;
  if (ok) {
    *type = found->second.Type;
    *data = found->second.Data;
  }
  ++Closes;
  return ok;
}

bool MemorySettingsStore::SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) {
  if (!KeyExists && !createKey) return false;
  ++Opens;
  KeyExists = true;
  Values[std::string(name)] = Value{type, std::string(data)};
  ++Closes;
  return true;
}
