/*
 * Values are kept exactly as written, and text is converted between UTF-8 and ANSI bytes only when
 * it is read through the other pair of methods. Both writers can bring the key into being by
 * setting KeyExists. A call that gets past the KeyExists check adds one to Opens and one to
 * Closes, whether or not the value is then found.
 */
#include "platform/portable/memory_settings.h"

#include <cstring>

#include "engine/files/path_names.h"

bool MemorySettingsStore::QueryValue(std::string_view name, size_t capacity, SettingType* type,
                                     std::string* data) {
  if (!KeyExists) return false;
  ++Opens;
  auto found = Values.find(name);
  std::string stored;
  if (found != Values.end())
    stored = found->second.Unicode ? AnsiFromUtf8(found->second.Data) : found->second.Data;
  // Capacity is measured on the converted bytes, not on the stored UTF-8; on failure the outputs
  // stay untouched.
  bool ok = found != Values.end() && stored.size() <= capacity;
  if (ok) {
    *type = found->second.Type;
    *data = std::move(stored);
  }
  ++Closes;
  return ok;
}

bool MemorySettingsStore::SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) {
  if (!KeyExists && !createKey) return false;
  ++Opens;
  KeyExists = true;
  // The whole entry is replaced, so Unicode falls back to false when bytes overwrite a text.
  Values[std::string(name)] = Value{type, std::string(data)};
  ++Closes;
  return true;
}

bool MemorySettingsStore::QueryText(std::string_view name, size_t capacity, std::string* utf8) {
  if (!KeyExists) return false;
  ++Opens;
  ++Closes;
  auto found = Values.find(name);
  if (found == Values.end() || found->second.Type != SettingType::String) return false;
  const std::string& data = found->second.Data;
  // Cuts at the first zero byte; data without one is taken whole.
  std::string text = data.substr(0, strnlen(data.data(), data.size()));
  if (!found->second.Unicode) text = Utf8FromAnsi(text);
  // Capacity counts UTF-16 units with the closing zero: a text of 3 units needs 4.
  if (Utf16Length(text) + 1 > capacity) return false;
  *utf8 = std::move(text);
  return true;
}

bool MemorySettingsStore::SetText(std::string_view name, std::string_view utf8, bool createKey) {
  if (!KeyExists && !createKey) return false;
  ++Opens;
  KeyExists = true;
  Values[std::string(name)] = Value{SettingType::String, std::string(utf8) + '\0', true};
  ++Closes;
  return true;
}
