// The options dialog's template: resource number, caption, size, font, and every control with
// its id, kind, text and position, read from the resource script the editor is built with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resource_script.h"

namespace {

namespace fs = std::filesystem;
using resource_script::ResourceDir;
using resource_script::ReadText;
using resource_script::Trim;

// A control statement: keyword, then text (for the kinds that have one), id, x, y, w, h, style.
struct Control {
  std::string Kind, Text;
  int Id = 0, X = 0, Y = 0, W = 0, H = 0;
  std::string Style;
};

int IdOf(const std::string& name, const std::map<std::string, int>& ids) {
  if (name == "IDOK") return 1;
  if (name == "IDCANCEL") return 2;
  if (auto it = ids.find(name); it != ids.end()) return it->second;
  return std::stoi(name);
}

struct Template {
  std::string Header;
  std::string Caption, Font, Style;
  std::vector<Control> Controls;
};

Template Parse() {
  std::map<std::string, int> ids;
  std::istringstream header(ReadText(ResourceDir / "options_dialog_ids.h"));
  for (std::string line; std::getline(header, line);) {
    std::istringstream words(line);
    std::string define, name, value;
    if (words >> define >> name >> value && define == "#define") ids[name] = std::stoi(value);
  }
  Template t;
  std::istringstream in(ReadText(ResourceDir / "options_dialog.rc"));
  bool body = false;
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (line.rfind("IDD_OPTIONS", 0) == 0) t.Header = line;
    if (line.rfind("CAPTION", 0) == 0) t.Caption = line.substr(8);
    if (line.rfind("FONT", 0) == 0) t.Font = line.substr(5);
    if (line.rfind("STYLE", 0) == 0) t.Style = line.substr(6);
    if (line == "BEGIN") body = true;
    if (line == "END") body = false;
    if (!body || line == "BEGIN") continue;
    Control c;
    size_t space = line.find(' ');
    c.Kind = line.substr(0, space);
    std::string rest = line.substr(space + 1);
    std::vector<std::string> fields;
    bool quoted = false;
    std::string field;
    for (char ch : rest) {
      if (ch == '"') quoted = !quoted;
      if (ch == ',' && !quoted) {
        fields.push_back(Trim(field));
        field.clear();
      } else {
        field += ch;
      }
    }
    fields.push_back(Trim(field));
    size_t k = 0;
    if (c.Kind != "EDITTEXT" && c.Kind != "COMBOBOX") c.Text = fields[k++];
    c.Id = IdOf(fields[k], ids);
    c.X = std::stoi(fields[k + 1]);
    c.Y = std::stoi(fields[k + 2]);
    c.W = std::stoi(fields[k + 3]);
    c.H = std::stoi(fields[k + 4]);
    if (fields.size() > k + 5) c.Style = fields[k + 5];
    t.Controls.push_back(c);
  }
  return t;
}

TEST(OptionsDialogResource, TitleSizeAndFont) {
  Template t = Parse();
  EXPECT_EQ(t.Header, "IDD_OPTIONS DIALOGEX 0, 0, 273, 138");
  EXPECT_NE(ReadText(ResourceDir / "options_dialog_ids.h").find("#define IDD_OPTIONS 5\n"), std::string::npos);
  EXPECT_EQ(t.Caption, "\"Настройка\"");
  EXPECT_EQ(t.Font, "8, \"MS Sans Serif\"");
  EXPECT_NE(t.Style.find("DS_MODALFRAME"), std::string::npos);
}

TEST(OptionsDialogResource, EveryControlAtItsPlaceWithItsText) {
  const struct {
    const char* Kind;
    int Id;
    const char* Text;
    int X, Y, W, H;
  } expected[] = {
      {"GROUPBOX", 107, "\"\"", 4, 8, 266, 42},
      {"AUTOCHECKBOX", 108, "\"Панель\"", 8, 16, 50, 13},
      {"AUTOCHECKBOX", 109, "\"Статус\"", 8, 32, 54, 14},
      {"AUTOCHECKBOX", 101, "\"BIG кнопка\"", 64, 16, 62, 14},
      {"AUTOCHECKBOX", 110, "\"Многоуровневый откат\"", 64, 32, 100, 13},
      {"AUTOCHECKBOX", 111, "\"Восстановить размер\"", 140, 16, 94, 14},
      {"GROUPBOX", 112, "\"Параграф\"", 4, 56, 266, 46},
      {"LTEXT", -1, "\"Первый отступ:\"", 16, 68, 60, 9},
      {"EDITTEXT", 121, "", 16, 78, 36, 16},
      {"LTEXT", -1, "\"Левый отступ:\"", 78, 68, 56, 9},
      {"EDITTEXT", 113, "", 78, 78, 36, 16},
      {"LTEXT", -1, "\"Правый отступ:\"", 142, 68, 56, 9},
      {"EDITTEXT", 115, "", 142, 78, 36, 16},
      {"AUTOCHECKBOX", 144, "\"Игнорировать разрыв\"", 200, 70, 64, 26},
      {"DEFPUSHBUTTON", 1, "\"Применить\"", 76, 108, 50, 16},
      {"PUSHBUTTON", 2, "\"Отмена\"", 154, 108, 43, 16},
      {"COMBOBOX", 106, "", 0, 24, 1, 1},
  };
  Template t = Parse();
  ASSERT_EQ(t.Controls.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Control& c = t.Controls[i];
    const auto& e = expected[i];
    EXPECT_EQ(c.Kind, e.Kind) << i;
    EXPECT_EQ(c.Id, e.Id) << i;
    EXPECT_EQ(c.Text, e.Text) << i;
    EXPECT_EQ(std::vector<int>({c.X, c.Y, c.W, c.H}), std::vector<int>({e.X, e.Y, e.W, e.H})) << i;
    if (c.Kind == "EDITTEXT") {
      EXPECT_NE(c.Style.find("ES_NUMBER"), std::string::npos) << "digits only: " << c.Id;
    }
  }
  EXPECT_NE(t.Controls[13].Style.find("BS_MULTILINE"), std::string::npos) << "its text on several lines";
  EXPECT_NE(t.Controls[16].Style.find("NOT WS_VISIBLE"), std::string::npos) << "the combo box is hidden";
}

}  // namespace
