// The settings store in the registry: HKEY_CURRENT_USER\<subkey>.
#pragma once

#include <string>

#include "platform/settings_store.h"

class RegistrySettingsStore : public SettingsStore {
 public:
  explicit RegistrySettingsStore(std::string subkey);
  bool QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) override;
  bool SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) override;

 private:
  std::string subkey_;
};
