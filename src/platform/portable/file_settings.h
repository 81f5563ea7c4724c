// Settings in a per-user file, for builds without a registry. One value per line:
// name, a tab, the type number (4 integer, 1 text, 3 binary), a tab, the data in hexadecimal.
// The file is read for every access and rewritten whole (through a new file) for every write;
// the file existing plays the part of the key existing. A damaged file (a line that is not of
// that form, a last line cut off, binary bytes, more than MaxFileSize bytes) gives what can be
// read, the rest reads as absent; reading never changes the file. The first write after that
// keeps the old file as "<path>.damaged" before the new one, with what could be read, takes its
// place.
#pragma once

#include <string>

#include "platform/settings_store.h"

class FileSettingsStore : public SettingsStore {
 public:
  explicit FileSettingsStore(std::string path);
  bool QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) override;
  bool SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) override;

  // $XDG_CONFIG_HOME/tavo2/Tavo2c.settings, or ~/.config/tavo2/Tavo2c.settings.
  static std::string DefaultPath();
  // Far more than every value the editor stores takes; the rest of a larger file is not read.
  static constexpr size_t MaxFileSize = 256 * 1024;

 private:
  std::string path_;
};
