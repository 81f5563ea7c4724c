// The from-to dialog's template: its resource number, caption, controls and their order from
// left to right, read from the resource script the editor is built with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resource_script.h"

#include "editor/convert/convert_dialog.h"

namespace {

namespace fs = std::filesystem;
using resource_script::ResourceDir;
using resource_script::ReadText;
using resource_script::Defines;
using resource_script::Trim;

struct Control {
  std::string text;
  int x = 0, width = 0;
};

// The comma-separated fields of a statement line, after its keyword.
std::vector<std::string> Fields(const std::string& rest) {
  std::vector<std::string> fields;
  std::istringstream in(rest);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(Trim(field));
  return fields;
}

std::string Quoted(const std::string& field) {
  size_t a = field.find('"'), b = field.rfind('"');
  return a != std::string::npos && b > a ? field.substr(a + 1, b - a - 1) : std::string();
}

TEST(ConvertDialogResource, TemplateHasItsCaptionListsAndButton) {
  const std::string script = ReadText(ResourceDir / "convert_dialog.rc");
  const auto ids = Defines(ReadText(ResourceDir / "convert_dialog_ids.h"));
  ASSERT_FALSE(script.empty());
  EXPECT_NE(script.find("#pragma code_page(65001)"), std::string::npos);
  EXPECT_NE(script.find("#include \"convert_dialog_ids.h\""), std::string::npos);
  auto id = [&](const std::string& name) {
    if (name == "IDOK") return 1;
    EXPECT_TRUE(ids.count(name)) << name;
    return ids.count(name) ? ids.at(name) : -1;
  };

  std::string dialogName, caption;
  int dialogs = 0;
  std::map<int, Control> controls;
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (second == "DIALOGEX" || second == "DIALOG") {
      dialogName = first;
      ++dialogs;
    } else if (first == "CAPTION") {
      caption = Quoted(line);
    } else if (first == "LISTBOX") {
      std::vector<std::string> f = Fields(Trim(line).substr(first.size()));
      ASSERT_GE(f.size(), 5u) << line;
      controls[id(f[0])] = {"", std::stoi(f[1]), std::stoi(f[3])};
    } else if (first == "DEFPUSHBUTTON" || first == "PUSHBUTTON") {
      std::vector<std::string> f = Fields(Trim(line).substr(first.size()));
      ASSERT_GE(f.size(), 6u) << line;
      controls[id(f[1])] = {Quoted(f[0]), std::stoi(f[2]), std::stoi(f[4])};
    }
  }
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(id(dialogName), ConvertDialogResource);
  EXPECT_EQ(ConvertDialogResource, 8);
  EXPECT_EQ(caption, "Кодировка (из .. в ..)");

  ASSERT_EQ(controls.size(), 3u);
  ASSERT_TRUE(controls.count(ConvertSourceList) && controls.count(ConvertTargetList) && controls.count(ConvertButton));
  EXPECT_EQ(ConvertSourceList, 101);
  EXPECT_EQ(ConvertTargetList, 102);
  EXPECT_EQ(ConvertButton, 1);
  EXPECT_EQ(controls[ConvertButton].text, "=>");
  // Source on the left, the button between, target on the right, none overlapping.
  const Control &source = controls[ConvertSourceList], &go = controls[ConvertButton],
                &target = controls[ConvertTargetList];
  EXPECT_LE(source.x + source.width, go.x);
  EXPECT_LE(go.x + go.width, target.x);
}

}  // namespace
