#include "platform/portable/file_settings.h"

#include <algorithm>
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

// What a read of the file found: its values, and whether they are all it held.
struct FileContents {
  bool Exists = false;
  ValueMap Values;
  bool Whole = true;  // every byte of the file is in Values: nothing damaged, cut off or left unread
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One line "name TAB type TAB hex", without its line feed; false for anything else.
bool ParseLine(std::string_view line, std::string* name, StoredValue* value) {
  const size_t tab1 = line.find('\t');
  const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab1 == 0 || tab2 == std::string_view::npos) return false;
  const std::string_view type = line.substr(tab1 + 1, tab2 - tab1 - 1);
  if (type.empty() || type.size() > 3) return false;
  int number = 0;
  for (char c : type) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > 255) return false;
  const std::string_view hex = line.substr(tab2 + 1);
  if (hex.size() % 2) return false;
  std::string data;
  data.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    data.push_back(char(hi * 16 + lo));
  }
  *name = std::string(line.substr(0, tab1));
  *value = StoredValue{SettingType(number), std::move(data)};
  return true;
}

// Reads at most MaxFileSize bytes. A damaged line is skipped, and so is a last line without its
// line feed (the file was cut while it was written): its value would come back shortened.
FileContents ReadAll(const std::string& path) {
  FileContents contents;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return contents;
  contents.Exists = true;
  std::ifstream in(path, std::ios::binary);
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (!in || error) {
    contents.Whole = false;
    return contents;
  }
  // One byte more than the limit tells a file that is larger.
  std::string bytes(size_t(std::min<uintmax_t>(size, FileSettingsStore::MaxFileSize + 1)), '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  if (in.bad() || size > FileSettingsStore::MaxFileSize) {
    contents.Whole = false;
    bytes.resize(std::min(bytes.size(), FileSettingsStore::MaxFileSize));
  }
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      contents.Whole = false;
      break;
    }
    std::string name;
    StoredValue value;
    if (ParseLine(std::string_view(bytes).substr(start, end - start), &name, &value)) {
      if (!contents.Values.emplace(name, std::move(value)).second) contents.Whole = false;  // a second line of a name
    } else {
      contents.Whole = false;
    }
    start = end + 1;
  }
  return contents;
}

// The old file, kept under another name before a write would leave out what could not be read
// from it: a hard link where the file system has them, else a copy.
bool KeepAside(const std::string& path) {
  const std::string aside = path + ".damaged";
  std::error_code error;
  std::filesystem::remove(aside, error);
  std::filesystem::create_hard_link(path, aside, error);
  if (!error) return true;
  error.clear();
  return std::filesystem::copy_file(path, aside, std::filesystem::copy_options::overwrite_existing, error) && !error;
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
  FileContents contents = ReadAll(path_);
  auto found = contents.Values.find(name);
  if (found == contents.Values.end() || found->second.Data.size() > capacity) return false;
  *type = found->second.Type;
  *data = found->second.Data;
  return true;
}

bool FileSettingsStore::SetValue(std::string_view name, SettingType type, std::string_view data, bool createKey) {
  FileContents contents = ReadAll(path_);
  if (!contents.Exists) {
    if (!createKey) return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  }
  // The rewritten file holds only what could be read: the rest of the old one must not be lost.
  if (contents.Exists && !contents.Whole && !KeepAside(path_)) return false;
  contents.Values[std::string(name)] = StoredValue{type, std::string(data)};
  return WriteAll(path_, contents.Values);
}
