// Reading the resource scripts the editor is built with, for the tests of its dialog templates:
// the files of resources/, the ids of a header's #define lines, and the pieces of a statement.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace resource_script {

inline const std::filesystem::path ResourceDir = std::filesystem::path(TAVO_SOURCE_DIR) / "resources";

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Name -> value of every "#define NAME NUMBER" line.
inline std::map<std::string, int> Defines(const std::string& header) {
  std::map<std::string, int> ids;
  std::istringstream in(header);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string define, name, value;
    if (words >> define >> name >> value && define == "#define") ids[name] = std::stoi(value);
  }
  return ids;
}

inline std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace resource_script
