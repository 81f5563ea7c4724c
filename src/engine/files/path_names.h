// File names as the editor holds them: UTF-8 text (the file system's names are Unicode; the
// document's bytes are not), turned into UTF-16 only where the platform is called. Also the
// names the file system will not take, found before anything is opened or created.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 <-> UTF-16. A byte sequence that is not UTF-8 reads as U+FFFD; a lone surrogate is
// written as U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);
// The number of UTF-16 units of the text: what the platform's path limits count.
size_t Utf16Length(std::string_view utf8);

// Windows-1251 text (what the ANSI interfaces of the current version stored) as UTF-8, and back:
// a character 1251 lacks becomes "?" and clears *exact.
std::string Utf8FromAnsi(std::string_view ansi);
std::string AnsiFromUtf8(std::string_view utf8, bool* exact = nullptr);

// The first `count` characters (code points) of the text, and how many it holds.
std::string FirstCharacters(std::string_view utf8, size_t count);
size_t CharacterCount(std::string_view utf8);
// Lower case for the letters with a simple pair: Latin (ASCII, Latin-1, Latin Extended-A),
// Greek and Cyrillic; everything else as it is.
std::string LowerCaseText(std::string_view utf8);

// The longest path a document may have (the dialogs' file-name capacity without the terminator).
constexpr size_t DocumentPathMaxChars = 259;

// Why a full path cannot name a document file.
enum class PathProblem {
  None,
  TooLong,           // more than DocumentPathMaxChars UTF-16 units
  DeviceName,        // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension
  RefusedCharacter,  // < > " | ? * a control character, or ":" past the drive
  EndsBadly,         // a name part ending in a space or a dot, which the system would drop
};
PathProblem CheckDocumentPath(std::string_view path);
// The text of the box that refuses such a path (the path, then why), in UTF-8.
std::string PathProblemText(std::string_view path, PathProblem problem);

// Drive, folder, name and extension of a path. All four are empty unless the path's second
// character is ':'; a folder ends with its backslash, an extension starts with its dot.
struct SplitPathResult {
  std::string Drive, Folder, Name, Extension;
};
SplitPathResult SplitPathParts(std::string_view path);
