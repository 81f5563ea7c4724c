// Named values under the editor's one settings key. Every call opens the key and closes it
// again; nothing is cached. Implementations: the registry (Win32), a per-user file (portable
// builds) and memory (tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class SettingType : uint8_t { Dword = 4, String = 1, Binary = 3 };  // REG_DWORD, REG_SZ, REG_BINARY

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Opens the key without creating it and reads the value. Fails when the key or the value is
  // missing or the stored data is longer than capacity bytes. A text's data includes its zero.
  virtual bool QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) = 0;
  // Opens the key, creating its whole path when createKey is set, and stores the value.
  // Fails (and stores nothing) when the key does not exist and createKey is not set.
  virtual bool SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) = 0;

  // A text in any script (REG_SZ), handed over as UTF-8; capacity counts UTF-16 units, the zero
  // included. A text stored through SetValue is bytes of the ANSI code page (1251) and reads
  // back as what those bytes spell. The defaults serve stores that keep bytes only: a text
  // 1251 can spell is kept in that form, any other as UTF-8 after the marker UnicodeTextMarker.
  virtual bool QueryText(std::string_view name, size_t capacity, std::string* utf8);
  virtual bool SetText(std::string_view name, std::string_view utf8, bool createKey);
};

// The UTF-8 byte-order mark: no path, and no 1251 text a user keeps, begins with "п»ї".
inline constexpr std::string_view UnicodeTextMarker = "\xEF\xBB\xBF";
