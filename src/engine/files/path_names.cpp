/*
 * Moves names between UTF-8, UTF-16 and the ANSI code page, folds their case, and tests or splits
 * full paths. The UTF-8 readers share one pattern: NextUtf8CodePoint takes the position by pointer
 * and moves it on, so their loops have no step of their own for it. CheckDocumentPath yields a
 * PathProblem, which PathProblemText turns into the message for the user. Nothing is kept between
 * calls.
 */
#include "engine/files/path_names.h"

#include <array>

#include "engine/codepages/unicode_tables.h"
#include "engine/codepages/utf8.h"

namespace {

char32_t LowerCodePoint(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Must come before the pair rule below, which would take this even code for an upper-case letter
  // and return 0x179.
  if (c == 0x178) return 0xFF;
  // The five excluded codes have no lower-case partner right after them; 0x130, for one, would
  // turn into 0x131. They go on to the table lookup at the end.
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower, except the run 0x139-0x148 and 0x179-0x17E.
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // The upper-case letter of a pair is directly followed by its lower-case one: 0x100 gives
    // 0x101 and 0x139 gives 0x13A, while 0x101 stays as it is.
    return (c % 2 == (oddUpper ? 1u : 0u)) ? c + 1 : c;
  }
  if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2)) return c + 0x20;
  if (c >= 0x386 && c <= 0x38F) {
    // Indexed from 0x386. The slots for 0x387, 0x38B and 0x38D hold the code itself, since these
    // are not capital letters.
    static constexpr char32_t accented[10] = {0x3AC, 0x387, 0x3AD, 0x3AE, 0x3AF, 0x38B, 0x3CC, 0x38D, 0x3CD, 0x3CE};
    return accented[c - 0x386];
  }
  // The table function takes a 16-bit unit, so larger codes must not reach the cast, which would
  // cut them to another character.
  if (c < 0x10000) return CyrillicLatinLower(char16_t(c));
  return c;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDeviceName(std::string_view part) {
  // The system reads a device name with any extension, and with spaces before the dot, as the
  // device itself.
  size_t stem = part.find('.');
  // Without a dot, stem is npos and substr takes the whole part. "nul .txt" becomes "nul " here
  // and "nul" once the blanks are gone.
  std::string_view base = part.substr(0, stem);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  for (const char* name : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (upper == name) return true;
  // Exactly four characters with a last digit of 1 to 9, so "COM0" and "COM10" remain ordinary
  // names.
  if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' && upper[3] <= '9')
    return true;
  return false;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = NextUtf8CodePoint(utf8, &at);
    if (code >= 0x10000) {
      // The 20 bits left after the subtraction are split ten and ten: 0x1F600 leaves 0xF600, which
      // gives 0xD83D and 0xDE00.
      code -= 0x10000;
      out += char16_t(0xD800 + (code >> 10));
      out += char16_t(0xDC00 + (code & 0x3FF));
    } else {
      out += char16_t(code);
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    // The bound is tested before the next unit is read, so a high surrogate at the very end falls
    // to the replacement branch. A full pair takes both units through the ++i inside the sum.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    else if (code >= 0xD800 && code <= 0xDFFF)
      code = 0xFFFD;
    AppendUtf8(out, code);
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t at = 0; at < utf8.size();) units += NextUtf8CodePoint(utf8, &at) >= 0x10000 ? 2 : 1;
  return units;
}

std::string Utf8FromAnsi(std::string_view ansi) {
  std::string out;
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (char c : ansi) AppendUtf8(out, ByteToUnicode(CodePageAnsi, uint8_t(c)));
  return out;
}

std::string AnsiFromUtf8(std::string_view utf8, bool* exact) {
  if (exact) *exact = true;
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = NextUtf8CodePoint(utf8, &at);
    // Codes past 0xFFFF do not fit the table's argument and count as lacking at once.
    int byte = code < 0x10000 ? UnicodeToByte(CodePageAnsi, char16_t(code)) : -1;
    if (code < 0x80) byte = int(code);
    if (byte < 0) {
      if (exact) *exact = false;
      // One "?" stands for a whole code point, however many UTF-8 bytes it had.
      byte = '?';
    }
    out += char(byte);
  }
  return out;
}

std::string FirstCharacters(std::string_view utf8, size_t count) {
  size_t at = 0;
  // Steps over whole code points, so the cut never falls inside a character; a count beyond the
  // end gives the full text.
  for (size_t n = 0; n < count && at < utf8.size(); ++n) NextUtf8CodePoint(utf8, &at);
  return std::string(utf8.substr(0, at));
}

size_t CharacterCount(std::string_view utf8) {
  size_t n = 0;
  for (size_t at = 0; at < utf8.size(); ++n) NextUtf8CodePoint(utf8, &at);
  return n;
}

std::string LowerCaseText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) AppendUtf8(out, LowerCodePoint(NextUtf8CodePoint(utf8, &at)));
  return out;
}

PathProblem CheckDocumentPath(std::string_view path) {
  if (Utf16Length(path) > DocumentPathMaxChars) return PathProblem::TooLong;
  // "\\.\" names a device, and "\\?\" hands a name to the system unchecked (the full path of
  // «nul.txt» is «\\.\nul»).
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?') &&
      IsSeparator(path[3]))
    return PathProblem::DeviceName;
  // The drive ("C:") or the server and share of a network path are not names of ours to check.
  size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  // For "\\srv\share\a.txt" server is 5 and share is 11, so checking starts at the separator
  // before "a.txt". When nothing follows the share, start is the path's size and both loops below
  // are skipped.
  if (start == 0 && path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t server = path.find_first_of("\\/", 2);
    size_t share = server == std::string_view::npos ? server : path.find_first_of("\\/", server + 1);
    start = share == std::string_view::npos ? path.size() : share;
  }
  for (size_t i = start; i < path.size(); ++i) {
    // Unsigned, because a signed byte of a non-ASCII letter would be below 32 and be refused as a
    // control character.
    const uint8_t c = uint8_t(path[i]);
    if (c < 32 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*' || c == ':')
      return PathProblem::RefusedCharacter;
  }
  for (size_t begin = start; begin < path.size();) {
    size_t end = path.find_first_of("\\/", begin);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(begin, end - begin);
    // Skipping empty parts keeps back() valid below, and "." and ".." would otherwise be refused
    // for their final dot.
    if (!part.empty() && part != "." && part != "..") {
      // Tested before the ending, so "nul." is reported as a device name.
      if (IsDeviceName(part)) return PathProblem::DeviceName;
      if (part.back() == ' ' || part.back() == '.') return PathProblem::EndsBadly;
    }
    begin = end + 1;
  }
  return PathProblem::None;
}

std::string PathProblemText(std::string_view path, PathProblem problem) {
  std::string text(path);
  switch (problem) {
    case PathProblem::TooLong:
      return FirstCharacters(text, 64) +
             "...\rСлишком длинный путь: путь документа может быть не длиннее 259 знаков.";
    case PathProblem::DeviceName:
      return text +
             "\rТакое имя файлу дать нельзя: CON, PRN, AUX, NUL, COM1-COM9 и LPT1-LPT9 с любым расширением — "
             "имена устройств.";
    case PathProblem::RefusedCharacter:
      return text +
             "\rТакое имя файлу дать нельзя: в именах файлов не бывает знаков < > : \" | ? * и управляющих "
             "символов.";
    case PathProblem::EndsBadly:
      return text + "\rТакое имя файлу дать нельзя: имя не может кончаться пробелом или точкой.";
    case PathProblem::None:
      break;
  }
  return text;
}

SplitPathResult SplitPathParts(std::string_view path) {
  SplitPathResult parts;
  // Network and relative paths leave here with all four parts empty.
  if (path.size() < 2 || path[1] != ':') return parts;
  parts.Drive = std::string(path.substr(0, 2));
  std::string_view rest = path.substr(2);
  size_t slash = rest.rfind('\\');
  std::string_view name = rest;
  if (slash != std::string_view::npos) {
    parts.Folder = std::string(rest.substr(0, slash + 1));
    name = rest.substr(slash + 1);
  }
  // Searched in the name alone, so a dot in a folder never starts an extension. "C:\docs\a.b.txt"
  // gives "C:", "\docs\", "a.b" and ".txt"; a name of just ".txt" is all extension.
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    parts.Extension = std::string(name.substr(dot));
    name = name.substr(0, dot);
  }
  parts.Name = std::string(name);
  return parts;
}
