/*
 * Reads and writes single values under one key of HKEY_CURRENT_USER. Each call opens the key with
 * just the right it needs, does its one operation and closes it again, so the subkey's name is the
 * only state kept between calls. Raw values pass through the ANSI functions byte for byte as far
 * as the types allow, texts through the wide ones, converted from and to UTF-8 on the way. A
 * failure at either step comes back as false.
 */
#include "platform/win32/registry_settings.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

RegistrySettingsStore::RegistrySettingsStore(std::string subkey) : subkey_(std::move(subkey)) {}

bool RegistrySettingsStore::QueryValue(std::string_view name, size_t capacity, SettingType* type,
                                       std::string* data) {
  HKEY key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  // A string_view need not end in a zero, which the registry call requires.
  std::string valueName(name);
  // From here a failed query leaves data overwritten, so it means something only after true.
  data->assign(capacity, '\0');
  DWORD size = DWORD(capacity);
  DWORD valueType = 0;
  // ERROR_MORE_DATA when the value is longer than the caller can take: that reads as absent.
  LONG result = ::RegQueryValueExA(key, valueName.c_str(), nullptr, &valueType,
                                   capacity ? reinterpret_cast<BYTE*>(data->data()) : nullptr, &size);
  ::RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  data->resize(size);
  *type = SettingType(valueType);
  return true;
}

bool RegistrySettingsStore::SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) {
  HKEY key;
  // Creating also opens a key that exists; without createKey a missing key makes the write fail.
  LONG opened = createKey ? ::RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                              nullptr, &key, nullptr)
                          : ::RegOpenKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, KEY_SET_VALUE, &key);
  if (opened != ERROR_SUCCESS) return false;
  std::string valueName(name);
  LONG result = ::RegSetValueExA(key, valueName.c_str(), 0, DWORD(type),
                                 reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size()));
  ::RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// The capacity counts UTF-16 units with the zero, so the UTF-8 result can be longer in bytes. On
// failure utf8 stays untouched.
bool RegistrySettingsStore::QueryText(std::string_view name, size_t capacity, std::string* utf8) {
  HKEY key;
  std::wstring subkey = Wide(subkey_);
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  std::wstring valueName = Wide(name);
  std::wstring data(capacity, L'\0');
  DWORD size = DWORD(capacity * sizeof(wchar_t));
  DWORD valueType = 0;
  LONG result = ::RegQueryValueExW(key, valueName.c_str(), nullptr, &valueType,
                                   capacity ? reinterpret_cast<BYTE*>(data.data()) : nullptr, &size);
  ::RegCloseKey(key);
  if (result != ERROR_SUCCESS || valueType != REG_SZ) return false;
  data.resize(size / sizeof(wchar_t));
  // A stored text may or may not include its zero: "abc" comes back as 8 bytes or 6, and both end
  // as 3 units, needing a capacity of 4.
  data.resize(wcsnlen(data.data(), data.size()));
  // The zero must fit as well.
  if (data.size() + 1 > capacity) return false;
  *utf8 = Utf8(data);
  return true;
}

bool RegistrySettingsStore::SetText(std::string_view name, std::string_view utf8, bool createKey) {
  HKEY key;
  std::wstring subkey = Wide(subkey_);
  LONG opened = createKey ? ::RegCreateKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                              nullptr, &key, nullptr)
                          : ::RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_SET_VALUE, &key);
  if (opened != ERROR_SUCCESS) return false;
  std::wstring valueName = Wide(name);
  std::wstring text = Wide(utf8);
  // The size is in bytes and includes the zero: "abc" is stored as 8.
  LONG result = ::RegSetValueExW(key, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 DWORD((text.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
  return result == ERROR_SUCCESS;
}
