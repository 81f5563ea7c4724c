// The document dialogs' file types: the default-extension rule and the platform's filter.
#include <gtest/gtest.h>

#include <string>

#include "editor/files/file_types.h"

namespace {

// Checks the two helpers behind the document dialogs: the extension added to a name typed without
// one, and the filter string, which packs pairs of label and patterns separated by zero
// characters. Both rest on the same order of nine types, so a type inserted in the middle shifts
// the numbers in the first test and the indexes in the second.
TEST(FileTypes, DefaultExtensionRule) {
  struct Case {
    const char* name;
    // Counted from 1, where 1 is All Files and 9 the last type; 0 and 10 fall outside and add
    // nothing.
    int type;
    const char* expected;
  } cases[] = {
      {"C:\\Docs\\letter", 2, "C:\\Docs\\letter.txt"},
      {"C:\\Docs\\letter", 1, "C:\\Docs\\letter"},  // All Files: none
      {"C:\\Docs\\page", 4, "C:\\Docs\\page.htm"},
      {"C:\\Docs\\page", 6, "C:\\Docs\\page.c"},
      {"C:\\Docs\\run", 7, "C:\\Docs\\run.bat"},
      {"C:\\Docs\\prog", 9, "C:\\Docs\\prog.bas"},
      {"C:\\Docs\\letter.doc", 2, "C:\\Docs\\letter.doc"},    // an extension of its own stays
      {"C:\\My.Docs\\letter", 2, "C:\\My.Docs\\letter.txt"},  // a dot in the folder is not one
      {"letter", 8, "letter.for"},
      {"C:letter", 3, "C:letter.tex"},
      {"", 2, ""},
      {"C:\\Docs\\", 2, "C:\\Docs\\"},
      {"C:\\Docs\\letter", 0, "C:\\Docs\\letter"},  // no such type
      {"C:\\Docs\\letter", 10, "C:\\Docs\\letter"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.name, c.type), c.expected) << c.name << " " << c.type;
}

TEST(FileTypes, FilterListsTheNineTypesInOrder) {
  std::string filter = FileDialogFilter();
  ASSERT_GE(filter.size(), 2u);
  EXPECT_EQ(filter.substr(filter.size() - 2), std::string(2, '\0')) << "ends with an empty pair";
  std::vector<std::string> parts;
  // Stops before the final zero, which closes the list and is no part: "a\0b\0\0" has size 5,
  // gives "a" and "b", and ends with start at 4.
  for (size_t start = 0; start < filter.size() - 1;) {
    size_t zero = filter.find('\0', start);
    parts.push_back(filter.substr(start, zero - start));
    start = zero + 1;
  }
  ASSERT_EQ(parts.size(), 18u);
  EXPECT_EQ(parts[0], "All Files (*.*)");
  EXPECT_EQ(parts[1], "*.*");
  EXPECT_EQ(parts[2], "Text Files (*.txt,*.diz,*.rtf)");
  EXPECT_EQ(parts[3], "*.txt;*.diz;*.rtf");
  EXPECT_EQ(parts[10], "C Files (*.c,*.cpp,*.h,*.rc)");
  EXPECT_EQ(parts[11], "*.c;*.h;*.cpp;*.rc") << "the patterns keep their own order";
  EXPECT_EQ(parts[16], "Basic Files (*.bas)");
  EXPECT_EQ(parts[17], "*.bas");
}

}  // namespace
