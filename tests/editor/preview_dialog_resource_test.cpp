// The preview dialog's template and the drawings of its two cursors, read from the sources the
// editor is built from.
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
using resource_script::Defines;

// The statement of the template that names the id, or empty.
std::string LineWith(const std::string& script, const std::string& needle) {
  std::istringstream in(script);
  std::string line;
  while (std::getline(in, line))
    if (line.find(needle) != std::string::npos && line.find("//") != 0) return line;
  return {};
}

TEST(PreviewDialogResource, TemplateHasItsButtonsPictureAndCursors) {
  const std::string script = ReadText(ResourceDir / "preview_dialog.rc");
  const auto ids = Defines(ReadText(ResourceDir / "preview_dialog_ids.h"));
  ASSERT_FALSE(script.empty());
  EXPECT_NE(script.find("#pragma code_page(65001)"), std::string::npos);
  const std::map<std::string, int> expected = {
      {"IDD_PREVIEW", 7},           {"IDC_PREVIEW_FIRST", 101}, {"IDC_PREVIEW_NEXT", 102}, {"IDC_PREVIEW_NUMBER", 103},
      {"IDC_PREVIEW_PICTURE", 104}, {"IDC_ZOOM_IN_CURSOR", 1},  {"IDC_ZOOM_OUT_CURSOR", 2}};
  for (const auto& [name, value] : expected) EXPECT_EQ(ids.count(name) ? ids.at(name) : -1, value) << name;

  const std::string dialog = LineWith(script, "IDD_PREVIEW DIALOGEX");
  EXPECT_FALSE(dialog.empty());
  const std::string style = LineWith(script, "STYLE ");
  for (const char* flag : {"WS_THICKFRAME", "WS_MINIMIZEBOX", "WS_MAXIMIZEBOX", "WS_CAPTION"})
    EXPECT_NE(style.find(flag), std::string::npos) << flag;
  EXPECT_NE(LineWith(script, "IDC_PREVIEW_FIRST").find("PUSHBUTTON \"&1\""), std::string::npos);
  EXPECT_NE(LineWith(script, "IDOK").find("DEFPUSHBUTTON \"&Закрыть\""), std::string::npos);
  const std::string picture = LineWith(script, "IDC_PREVIEW_PICTURE,");
  EXPECT_NE(picture.find("SS_OWNERDRAW"), std::string::npos);
  EXPECT_NE(picture.find("SS_SUNKEN"), std::string::npos);
  // A picture that asked for clicks itself would keep them from the dialog, which zooms.
  EXPECT_EQ(picture.find("SS_NOTIFY"), std::string::npos);
  EXPECT_NE(LineWith(script, "IDC_PREVIEW_NUMBER,").find("NOT WS_VISIBLE"), std::string::npos);
  EXPECT_NE(LineWith(script, "IDC_ZOOM_IN_CURSOR CURSOR").find("\"zoom_in.cur\""), std::string::npos);
  EXPECT_NE(LineWith(script, "IDC_ZOOM_OUT_CURSOR CURSOR").find("\"zoom_out.cur\""), std::string::npos);
}

// What scripts/make-cursor.py turns into a .cur: 32 rows of 32 pixels and a hot spot on the
// drawing; the two cursors differ.
TEST(PreviewDialogResource, CursorDrawingsAreWholePictures) {
  std::vector<std::string> pictures;
  for (const char* name : {"zoom_in.txt", "zoom_out.txt"}) {
    std::istringstream in(ReadText(ResourceDir / "cursors" / name));
    std::string line, picture;
    int hotX = -1, hotY = -1, rows = 0;
    while (std::getline(in, line)) {
      if (line.empty() || line.rfind("# ", 0) == 0) continue;
      if (line.rfind("hotspot ", 0) == 0) {
        std::istringstream(line.substr(8)) >> hotX >> hotY;
        continue;
      }
      EXPECT_EQ(line.size(), 32u) << name << " row " << rows;
      EXPECT_EQ(line.find_first_not_of("#o."), std::string::npos) << name << " row " << rows;
      picture += line;
      ++rows;
    }
    EXPECT_EQ(rows, 32) << name;
    ASSERT_TRUE(hotX >= 0 && hotX < 32 && hotY >= 0 && hotY < 32) << name;
    EXPECT_NE(picture[size_t(hotY * 32 + hotX)], '.') << name << ": the hot spot is on a transparent pixel";
    pictures.push_back(picture);
  }
  EXPECT_NE(pictures[0], pictures[1]);
}

}  // namespace
