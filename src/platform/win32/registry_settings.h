// The settings store in the registry: HKEY_CURRENT_USER\<subkey>.
#pragma once

#include <string>

#include "platform/settings_store.h"

class RegistrySettingsStore : public SettingsStore {
 public:
  explicit RegistrySettingsStore(std::string subkey);
  bool QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) override;
  bool SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) override;
  // Through the wide interface: the registry keeps every text in UTF-16, so a value that the
  // ANSI interface stored (converted from the ANSI code page then) reads back as it was meant.
  bool QueryText(std::string_view name, size_t capacity, std::string* utf8) override;
  bool SetText(std::string_view name, std::string_view utf8, bool createKey) override;

 private:
  std::string subkey_;
};
