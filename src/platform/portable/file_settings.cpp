#include "platform/portable/file_settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct StoredValue {
  SettingType Type;
  std::string Data;
};
using ValueMap = std::map<std::string, StoredValue, std::less<>>;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadAll(const std::string& path, ValueMap* values) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;  // a damaged line is skipped, not fatal
    int type = std::atoi(line.substr(tab1 + 1, tab2 - tab1 - 1).c_str());
    std::string hex = line.substr(tab2 + 1);
    if (hex.size() % 2) continue;
    std::string data;
    bool good = true;
    for (size_t i = 0; i < hex.size() && good; i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      good = hi >= 0 && lo >= 0;
      data.push_back(char(hi * 16 + lo));
    }
    if (good) (*values)[line.substr(0, tab1)] = StoredValue{SettingType(type), data};
  }
  return true;
}

bool WriteAll(const std::string& path, const ValueMap& values) {
  std::ostringstream out;
  static const char digits[] = "0123456789abcdef";
  for (const auto& [name, value] : values) {
    out << name << '\t' << int(value.Type) << '\t';
    for (unsigned char c : value.Data) out << digits[c >> 4] << digits[c & 15];
    out << '\n';
  }
  // A new file first, then put in place: a failed write leaves the old settings intact.
  std::string temporary = path + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << out.str();
    file.flush();
    if (!file) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::string path) : path_(std::move(path)) {}

std::string FileSettingsStore::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.config";
  }
  return base + "/tavo2/Tavo2c.settings";
}

bool FileSettingsStore::QueryValue(std::string_view name, size_t capacity, SettingType* type, std::string* data) {
  ValueMap values;
  if (!ReadAll(path_, &values)) return false;
  auto found = values.find(name);
  if (found == values.end() || found->second.Data.size() > capacity) return false;
  *type = found->second.Type;
  *data = found->second.Data;
  return true;
}

bool FileSettingsStore::SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) {
  ValueMap values;
  if (!ReadAll(path_, &values)) {
    if (!createKey) return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  }
  values[std::string(name)] = StoredValue{type, std::string(data)};
  return WriteAll(path_, values);
}
