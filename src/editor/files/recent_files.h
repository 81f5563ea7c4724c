// The recent-files list: ten slots in the settings ("0F" ... "9F" the paths, "0FC" ... "9FC" the
// carets) and "LIST", the slot digits most recent first. Nothing is kept in memory; every
// operation reads the settings afresh, so an entry keeps its slot while it moves in the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int RecentFileCount = 10;
constexpr uint16_t FirstRecentFileCommand = 900;

// Lists a file that was loaded (restoreCaret: the caret goes back to where it was when the file
// was last left) or saved under a new name. Only files on local fixed disks, and no path with a
// "$" in it; two spellings of one file are one entry.
void AddRecentFile(std::string_view path, bool restoreCaret);

// Keeps the caret (the selection's start) for the document that is about to be left.
void RecordCaretForRecentFile();

// Position i of the list (0 to 9): the menu label ("&", the digit i, a space and the shortened
// name) and the full path; both empty for an unused position.
struct RecentFileItem {
  std::string Label;
  std::string Path;
};
RecentFileItem RecentFileLabel(int position);

// The label of a path at a position, as RecentFileLabel makes it.
std::string RecentFileLabelFor(std::string_view path, int position);

// Makes the File menu measure its ten recent-file items again.
void ResetRecentFileItems();

// The path of slot 0 to 9 (UTF-8; empty for a free slot), and emptying a slot.
std::string RecentFilePath(int digit);
void ForgetRecentFile(int digit);

// Paths are compared in their short form and without regard to case (Latin, Greek and Cyrillic
// letters of any script the name is in).
std::string FoldPathCase(std::string_view path);
