/*
 * Keeps the recent files as numbered slots, with a separate string of slot digits giving their
 * order. Opening a listed file only moves its digit to the front; a new file takes over a slot,
 * and its path, caret and the order string are written in turn. Menu positions index the order
 * string, and the digit found there leads to the slot. Because a slot's number does not change as
 * it moves, its caret setting stays matched to its path.
 */
#include "editor/files/recent_files.h"

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "engine/files/path_names.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

constexpr size_t ListCapacity = Setting::LIST.MaxChars + 1;
constexpr size_t PathCapacity = Setting::RecentPathMaxChars + 1;

std::string ReadList() { return ReadSettingString(Setting::LIST.Name, ListCapacity); }

bool IsSlotDigit(char c) { return c >= '0' && c <= '9'; }

// Paths are texts of the wide interface: any name survives, and a path that an ANSI write stored
// reads as what its 1251 bytes spell.
std::string ReadSlotPath(int digit) {
  std::string path;
  // Missing settings and a failed query both read as an empty path, which the callers take for a
  // free slot.
  if (!Editor.Settings || !Editor.Settings->QueryText(RecentPathSetting(digit), PathCapacity, &path)) return {};
  return path;
}

void WriteSlotPath(int digit, std::string_view path) {
  if (Editor.Settings) Editor.Settings->SetText(RecentPathSetting(digit), path, true);
}

// The form two spellings of one file share: the short path when the platform can make one, in
// folded case.
std::string ComparablePath(std::string_view path) {
  std::string shortPath = Editor.ShellServices ? Editor.ShellServices->ShortPathOf(path) : std::string();
  return FoldPathCase(shortPath.empty() ? path : std::string_view(shortPath));
}

bool ListableFile(std::string_view path) {
  if (path.size() < 3 || path[1] != ':') return false;  // no drive letter: never listed
  if (path.find('$') != std::string_view::npos) return false;
  std::string root{path[0], ':', '\\'};
  return Editor.ShellServices && Editor.ShellServices->IsFixedDrive(root);
}

void PutCaret(int32_t position) {
  if (Editor.EditWindow) Editor.EditWindow->SetSel(position, position);
}

std::string WithoutCharacter(const std::string& text, size_t index) {
  std::string rest = text;
  if (index < rest.size()) rest.erase(index, 1);
  return rest;
}

}  // namespace

std::string FoldPathCase(std::string_view path) { return LowerCaseText(path); }

std::string RecentFilePath(int digit) { return digit >= 0 && digit < RecentFileCount ? ReadSlotPath(digit) : ""; }

void ForgetRecentFile(int digit) {
  // Only the path is emptied; the digit stays in LIST. RecentFileLabel then returns an empty item
  // for that position, and AddRecentFile sees the slot as free.
  if (digit >= 0 && digit < RecentFileCount) WriteSlotPath(digit, "");
}

void AddRecentFile(std::string_view path, bool restoreCaret) {
  if (!ListableFile(path)) return;
  std::string wanted = ComparablePath(path);
  std::string list = ReadList();
  int firstFree = -1;
  for (int digit = 0; digit < RecentFileCount; ++digit) {
    // A slot whose digit is missing from LIST counts as free even if a path is still stored under
    // it.
    size_t k = list.find(char('0' + digit));
    std::string slotPath = k != std::string::npos ? ReadSlotPath(digit) : std::string();
    if (slotPath.empty()) {
      // The search goes on after a free slot is found, because the file may still be listed under
      // a higher digit.
      if (firstFree < 0) firstFree = digit;
      continue;
    }
    if (ComparablePath(slotPath) != wanted) continue;
    // Already listed.
    if (restoreCaret) {
      // The caret is restored before the test for the front position, so reopening the most recent
      // file restores it too. A negative value leaves the caret where it is.
      int32_t caret = ReadSettingInt(RecentCaretSetting(digit), Setting::RecentCaretDefault);
      if (caret >= 0) PutCaret(caret);
    }
    if (k == 0) return;
    // With LIST "305", reopening the file of slot 5 takes the digit out and puts it first: "530".
    WriteSettingString(Setting::LIST.Name, char('0' + digit) + WithoutCharacter(list, k));
    ResetRecentFileItems();
    return;
  }
  // A new entry: the first free slot, or the least recently used one.
  int slot = firstFree;
  if (slot < 0) {
    // Every digit is listed with a path, so the list is not empty.
    char last = list.back();
    // The last digit is the least recently used. If LIST ends in something other than a digit,
    // slot 0 is reused, so the slot number stays within range.
    slot = IsSlotDigit(last) ? last - '0' : 0;
  }
  // The slot may have belonged to another file, whose caret must not be applied to this one.
  WriteSettingInt(RecentCaretSetting(slot), 0);
  WriteSlotPath(slot, path);
  std::string order(1, char('0' + slot));
  // The digit is skipped while copying because a reused or emptied slot may already be in LIST;
  // otherwise it would appear twice. Reusing slot 7 with LIST "0123456897" gives "7012345689".
  for (char c : list)
    if (c != order[0]) order += c;
  if (order.size() > size_t(RecentFileCount)) order.resize(RecentFileCount);
  WriteSettingString(Setting::LIST.Name, order);
  ResetRecentFileItems();
}

void RecordCaretForRecentFile() {
  if (!Editor.EditWindow) return;
  // The match is made against Editor.DocumentPath, so this has to run while that still names the
  // document being left. A document that no slot holds records nothing.
  std::string wanted = ComparablePath(Editor.DocumentPath);
  for (int digit = 0; digit < RecentFileCount; ++digit) {
    std::string slotPath = ReadSlotPath(digit);
    if (slotPath.empty() || ComparablePath(slotPath) != wanted) continue;
    WriteSettingInt(RecentCaretSetting(digit), Editor.EditWindow->ExGetSel().cpMin);
    return;
  }
}

std::string RecentFileLabelFor(std::string_view path, int position) {
  if (path.empty()) return {};
  size_t slash = path.rfind('\\');
  std::string name;
  // Without a backslash from the third character on, the first two characters are dropped as the
  // drive: "C:notes.txt" gives "notes.txt".
  if (slash != std::string_view::npos && slash >= 2)
    name = std::string(path.substr(slash + 1));
  else
    name = path.size() > 2 ? std::string(path.substr(2)) : std::string();
  // Characters, not bytes: the name is UTF-8.
  std::string first = FirstCharacters(name, 1);
  // The first character keeps its case and the rest is lowered: "C:\README.TXT" at position 0
  // becomes "&0 Readme.txt".
  name = first + LowerCaseText(std::string_view(name).substr(first.size()));
  // Names of up to 13 characters stay whole; "Quarterly_report.txt" becomes "Quarterly_re...".
  if (CharacterCount(name) >= 14) name = FirstCharacters(name, 12) + "...";
  return std::string("&") + char('0' + position) + " " + name;
}

RecentFileItem RecentFileLabel(int position) {
  RecentFileItem item;
  if (position < 0 || position >= RecentFileCount) return item;
  std::string list = ReadList();
  // LIST may be shorter than ten digits or hold a stray character; either gives an empty item.
  if (size_t(position) >= list.size() || !IsSlotDigit(list[size_t(position)])) return item;
  item.Path = ReadSlotPath(list[size_t(position)] - '0');
  if (!item.Path.empty()) item.Label = RecentFileLabelFor(item.Path, position);
  return item;
}

void ResetRecentFileItems() {
  if (Editor.ShellServices) Editor.ShellServices->RefreshRecentFileItems();
}
