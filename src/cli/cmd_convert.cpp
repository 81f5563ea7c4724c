// tavo2-cli convert, fido, koi8-retype, case and retype: the byte-for-byte rewrites of the
// code-page tables and the case and layout lists. Each output byte depends only on its input
// byte (title case also on the one before), so standard output is written piece by piece and
// a file of any size passes in constant memory.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/codepages/unicode_text.h"
#include "engine/codepages/utf8.h"
#include "engine/convert/case_layout.h"

namespace {

// A rewrite: every byte through a map, or title case.
struct Rewrite {
  ByteMap Map = IdentityByteMap();
  bool Title = false;
  uint8_t Page = CodePageAnsi;  // of title case's letters
};

void ApplyRewrite(const Rewrite& rewrite, char* bytes, size_t count, bool* atWordStart) {
  if (rewrite.Title)
    *atWordStart = TitleCase(bytes, count, *atWordStart, rewrite.Page);
  else
    ApplyByteMap(bytes, count, rewrite.Map);
}

// Copies one input to standard output through the rewrite; 0, or 1 after a message.
int StreamOne(const char* path, const Rewrite& rewrite) {
  bool fromStdin = !path || std::strcmp(path, "-") == 0;
  FILE* in = fromStdin ? stdin : OpenCliFile(path, "rb");
  if (!in) return Failure("cannot read %s: %s", InputName(path), std::strerror(errno));
  // Small enough to stay in the cache from read to write; page-aligned, because the kernel's
  // copies into and out of a misaligned buffer run at a fraction of the speed.
  alignas(4096) static char buffer[128 << 10];
  bool atWordStart = true;
  int result = 0;
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    ApplyRewrite(rewrite, buffer, n, &atWordStart);
    if (!WriteOutput(BytesView(buffer, n))) {
      result = 1;
      break;
    }
  }
  if (result == 0 && std::ferror(in)) result = Failure("cannot read %s: %s", InputName(path), std::strerror(errno));
  if (!fromStdin) std::fclose(in);
  return result;
}

int RunRewrite(const std::vector<const char*>& files, bool inPlace, const Rewrite& rewrite) {
  if (inPlace) {
    // Piece by piece, so that a file replaced whole is never held; whether a word began is
    // carried from piece to piece of one file (each file is made on one thread).
    PieceTransform pieces{[](BytesView pending, bool) { return pending.size(); },
                          [&rewrite](BytesView piece, bool first, bool) {
                            thread_local bool atWordStart = true;
                            if (first) atWordStart = true;
                            std::string bytes(piece);
                            ApplyRewrite(rewrite, bytes.data(), bytes.size(), &atWordStart);
                            return bytes;
                          }};
    return TransformInputsInPieces(files, true, pieces);
  }
  // To standard output the files stream one after the other even with --jobs: the rewrite runs
  // at the speed of a copy, and workers would only add one copy of each file to the one stream.
  int result = 0;
  if (files.empty()) return StreamOne(nullptr, rewrite);
  for (const char* file : files) {
    result |= StreamOne(file, rewrite);
    if (OutputFailed()) return 1;
  }
  return result;
}

struct Choice {
  const char* Name;
  int Value;
};

// The value of a named choice, or -1 after a usage message listing the names.
int Choose(const char* command, const char* what, const char* given, const Choice* begin, const Choice* end) {
  for (const Choice* choice = begin; choice != end; ++choice)
    if (std::strcmp(given, choice->Name) == 0) return choice->Value;
  std::string names;
  for (const Choice* choice = begin; choice != end; ++choice)
    names += std::string(names.empty() ? "" : ", ") + choice->Name;
  UsageError("%s: unknown %s '%s' (one of %s)", command, what, given, names.c_str());
  return -1;
}

template <size_t N>
int Choose(const char* command, const char* what, const char* given, const Choice (&choices)[N]) {
  return Choose(command, what, given, choices, choices + N);
}

constexpr Choice CodePageChoices[] = {
    {"ansi", CodePageAnsi}, {"oem", CodePageOem}, {"koi8", CodePageKoi8}, {"iso", CodePageIso}, {"mac", CodePageMac},
};

// convert's FROM and TO: the code pages, and UTF-8 and UTF-16 besides them.
constexpr int Utf8Choice = 10, Utf16Choice = 11;
constexpr Choice ConvertChoices[] = {
    {"ansi", CodePageAnsi}, {"oem", CodePageOem}, {"koi8", CodePageKoi8}, {"iso", CodePageIso},
    {"mac", CodePageMac},   {"utf8", Utf8Choice}, {"utf16", Utf16Choice},
};

// Where a UTF-8 or UTF-16 input may be cut: never inside a sequence or a surrogate pair.
size_t UnicodeCut(BytesView pending, bool utf16) {
  size_t cut = pending.size();
  if (utf16) {
    cut -= cut % 2;
    // A high surrogate last waits for its partner (the byte order does not matter for the test:
    // the piece's own first bytes tell it, and a cut one unit early is always safe).
    if (cut >= 2) {
      const uint8_t a = uint8_t(pending[cut - 2]), b = uint8_t(pending[cut - 1]);
      if ((a >= 0xD8 && a <= 0xDB) || (b >= 0xD8 && b <= 0xDB)) cut -= 2;
    }
    return cut;
  }
  for (size_t back = 1; back <= 4 && back <= cut; ++back) {
    const uint8_t byte = uint8_t(pending[cut - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? cut - back : cut;
  }
  return cut;
}

std::string CharacterName(char32_t c) {
  const std::string code = CodePointName(c);
  std::string shown;
  if (c >= 0x20 && c != 0x7F) AppendUtf8(shown, c);
  return shown.empty() ? code : "\xC2\xAB" + shown + "\xC2\xBB (" + code + ")";
}

// What stopped a decoding, for the message: "line 3: «😀» (U+1F600) is not in ansi".
std::string DecodingRefusal(const Decoded& decoded, size_t line, const char* from, const char* to) {
  return "line " + std::to_string(line) + ": " +
         (decoded.Malformed ? std::string("not valid ") + from : CharacterName(decoded.Character) + " is not in " + to);
}

// The state of one input on its thread: the lines so far and the byte order of UTF-16.
struct UnicodeState {
  size_t Line = 1;
  UnicodeForm Form = UnicodeForm::Utf8;
};

// The form of an input's first piece by its mark, which is taken off: UTF-8 with or without
// one, UTF-16 LE or BE by it (LE without one).
UnicodeForm TakeMark(BytesView* piece, bool utf16) {
  if (!utf16) {
    if (piece->substr(0, 3) == "\xEF\xBB\xBF") piece->remove_prefix(3);
    return UnicodeForm::Utf8;
  }
  const bool big = piece->substr(0, 2) == "\xFE\xFF";
  if (big || piece->substr(0, 2) == "\xFF\xFE") piece->remove_prefix(2);
  return big ? UnicodeForm::Utf16BE : UnicodeForm::Utf16LE;
}

// UTF-8 or UTF-16 (LE or BE by the mark, LE without one) into a page.
PieceTransform DecodingPieces(bool utf16, uint8_t page, const char* fromName, const char* toName) {
  return {[utf16](BytesView pending, bool) { return UnicodeCut(pending, utf16); },
          [utf16, page, fromName, toName](BytesView piece, bool first, bool) {
            thread_local UnicodeState state;
            if (first) {
              state = UnicodeState();
              state.Form = TakeMark(&piece, utf16);
            }
            Bytes out;
            const Decoded decoded = DecodeIntoPage(piece, state.Form, page, true, &out);
            state.Line += CountLineFeeds(out);
            if (decoded.Stopped) PieceRefusal = DecodingRefusal(decoded, state.Line, fromName, toName);
            return out;
          }};
}

// A page into UTF-8, or into UTF-16LE with its mark.
PieceTransform EncodingPieces(uint8_t page, bool utf16) {
  return {[](BytesView pending, bool) { return pending.size(); },
          [page, utf16](BytesView piece, bool first, bool) {
            Bytes out = utf16 && first ? "\xFF\xFE" : "";
            EncodeFromPage(piece, page, utf16 ? UnicodeForm::Utf16LE : UnicodeForm::Utf8, &out);
            return out;
          }};
}

// UTF-8 and UTF-16 into each other, or each into itself (which checks it and drops a UTF-8 mark
// or gives UTF-16 its LE mark): through the code points, every one of them kept.
PieceTransform RecodingPieces(bool fromUtf16, bool toUtf16) {
  return {[fromUtf16](BytesView pending, bool) { return UnicodeCut(pending, fromUtf16); },
          [fromUtf16, toUtf16](BytesView piece, bool first, bool) {
            thread_local UnicodeState state;
            std::string out;
            if (first) {
              state = UnicodeState();
              state.Form = TakeMark(&piece, fromUtf16);
              if (toUtf16) out = "\xFF\xFE";
            }
            const bool big = state.Form == UnicodeForm::Utf16BE;
            const auto unit = [&](size_t i) {
              const uint8_t a = uint8_t(piece[i]), b = uint8_t(piece[i + 1]);
              return char32_t(big ? a << 8 | b : b << 8 | a);
            };
            const auto put16 = [&](char32_t u) {
              out += char(u & 0xFF);
              out += char(u >> 8);
            };
            out.reserve(out.size() + piece.size() * 2);
            for (size_t i = 0; i < piece.size();) {
              char32_t c;
              bool bad = false;
              if (fromUtf16) {
                if (i + 2 > piece.size()) {
                  bad = true;
                  c = 0;
                } else {
                  c = unit(i);
                  size_t length = 2;
                  if (c >= 0xD800 && c <= 0xDBFF && i + 4 <= piece.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
                    length = 4;
                  } else if (c >= 0xD800 && c <= 0xDFFF) {
                    bad = true;
                  }
                  i += length;
                }
              } else {
                const size_t from = i;
                c = NextUtf8CodePoint(piece, &i);
                bad = c == 0xFFFD && !(i - from == 3 && piece.substr(from, 3) == "\xEF\xBF\xBD");
              }
              if (bad) {
                Decoded decoded;
                decoded.Malformed = true;
                PieceRefusal = DecodingRefusal(decoded, state.Line, fromUtf16 ? "UTF-16" : "UTF-8", "");
                return out;
              }
              state.Line += c == '\n';
              if (!toUtf16) {
                AppendUtf8(out, c);
              } else if (c >= 0x10000) {
                put16(0xD800 + ((c - 0x10000) >> 10));
                put16(0xDC00 + ((c - 0x10000) & 0x3FF));
              } else {
                put16(c);
              }
            }
            return out;
          }};
}

// Parses the arguments and checks for the `fixed` leading operands (the rest are the files).
// Returns -1 to go on, or the exit code: 0 after --help, 2 after a usage message.
int Prepare(const char* command, int argc, char** argv, size_t fixed, CliArguments* args, bool withFrom = false) {
  if (withFrom) {
    if (int exit = ParseCliArguments(command, argc, argv, {{"--from", true}}, args); exit >= 0) return exit;
  } else if (int exit = ParseCliArguments(command, argc, argv, {}, args); exit >= 0) {
    return exit;
  }
  const CliCommand* self = FindCliCommand(command);
  const char* usage = self ? self->Usage : "";
  if (args->Operands.size() < fixed) return UsageError("%s: missing arguments (usage: %s %s)", command, command, usage);
  if (args->InPlace) {
    std::vector<const char*> files(args->Operands.begin() + fixed, args->Operands.end());
    if (int exit = CheckInPlaceFiles(files); exit >= 0) return exit;
  }
  return -1;
}

std::vector<const char*> Files(const CliArguments& args, size_t fixed) {
  return {args.Operands.begin() + fixed, args.Operands.end()};
}

int RunConvert(int argc, char** argv) {
  CliArguments args;
  if (int exit = Prepare("convert", argc, argv, 2, &args); exit >= 0) return exit;
  int from = Choose("convert", "code page", args.Operands[0], ConvertChoices);
  if (from < 0) return 2;
  int to = Choose("convert", "code page", args.Operands[1], ConvertChoices);
  if (to < 0) return 2;
  const bool fromUnicode = from == Utf8Choice || from == Utf16Choice, toUnicode = to == Utf8Choice || to == Utf16Choice;
  if (fromUnicode || toUnicode) {
    PieceTransform pieces;
    if (fromUnicode && toUnicode)
      pieces = RecodingPieces(from == Utf16Choice, to == Utf16Choice);
    else if (fromUnicode)
      pieces = DecodingPieces(from == Utf16Choice, uint8_t(to), from == Utf16Choice ? "UTF-16" : "UTF-8", args.Operands[1]);
    else
      pieces = EncodingPieces(uint8_t(from), to == Utf16Choice);
    return TransformInputsInPieces(Files(args, 2), args.InPlace, pieces);
  }
  Rewrite rewrite;
  // The map of the whole conversion, built by running every byte value through it.
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    ConvertCodePage(&c, 1, from, to);
    rewrite.Map[b] = static_cast<uint8_t>(c);
  }
  return RunRewrite(Files(args, 2), args.InPlace, rewrite);
}

int RunFido(int argc, char** argv) {
  CliArguments args;
  if (int exit = Prepare("fido", argc, argv, 1, &args); exit >= 0) return exit;
  int from = Choose("fido", "code page", args.Operands[0], CodePageChoices);
  if (from < 0) return 2;
  Rewrite rewrite;
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    ConvertBlockBytes(&c, 1, IntoOemTable[from], FidoStep);
    rewrite.Map[b] = static_cast<uint8_t>(c);
  }
  return RunRewrite(Files(args, 1), args.InPlace, rewrite);
}

int RunKoi8Retype(int argc, char** argv) {
  CliArguments args;
  if (int exit = Prepare("koi8-retype", argc, argv, 0, &args); exit >= 0) return exit;
  Rewrite rewrite;
  rewrite.Map = RetypeMap(Koi8RetypeFrom, Koi8RetypeTo);
  return RunRewrite(Files(args, 0), args.InPlace, rewrite);
}

int RunCaseOrRetype(const char* command, const char* what, int argc, char** argv, const Choice* begin,
                    const Choice* end) {
  CliArguments args;
  const bool withPage = std::strcmp(command, "case") == 0;
  if (int exit = Prepare(command, argc, argv, 1, &args, withPage); exit >= 0) return exit;
  int code = Choose(command, what, args.Operands[0], begin, end);
  if (code < 0) return 2;
  Rewrite rewrite;
  for (const auto& [name, value] : args.Options) {
    const int page = Choose(command, "code page for --from", value.c_str(), CodePageChoices, CodePageChoices + 3);
    if (page < 0) return 2;
    rewrite.Page = uint8_t(page);
  }
  if (code == TitleCaseCode)
    rewrite.Title = true;
  else
    rewrite.Map = *CaseLayoutByteMap(code, rewrite.Page);
  return RunRewrite(Files(args, 1), args.InPlace, rewrite);
}

constexpr Choice CaseChoices[] = {
    {"upper", UpperCaseCode}, {"lower", LowerCaseCode}, {"swap", SwapCaseCode}, {"title", TitleCaseCode}};

constexpr Choice RetypeChoices[] = {
    {"en-ru", EnglishToRussianCode},   {"ru-en", RussianToEnglishCode},     {"both", BothWaysCode},
    {"en-uk", EnglishToUkrainianCode}, {"ru-uk", RussianUkrainianSwapCode}, {"uk-i", UkrainianIToLatinCode},
};

int RunCase(int argc, char** argv) {
  return RunCaseOrRetype("case", "case", argc, argv, std::begin(CaseChoices), std::end(CaseChoices));
}

int RunRetype(int argc, char** argv) {
  return RunCaseOrRetype("retype", "layout", argc, argv, std::begin(RetypeChoices), std::end(RetypeChoices));
}

const CliRegistration ConvertRegistration{
    {"convert",
     "FROM TO [--in-place] [FILE...]  code page to code page through 866 (ansi oem koi8 iso mac), or from or to "
     "utf8 and utf16 (read LE or BE by its mark, written LE with the mark)",
     RunConvert}};
const CliRegistration FidoRegistration{
    {"fido", "FROM [--in-place] [FILE...]  to 866 with Latin H and p for Н and р", RunFido}};
const CliRegistration Koi8RetypeRegistration{
    {"koi8-retype", "[--in-place] [FILE...]  KOI8-R letters read as Windows-1251 back to Windows-1251", RunKoi8Retype}};
const CliRegistration CaseRegistration{
    {"case", "upper|lower|swap|title [--from ansi|oem|koi8] [--in-place] [FILE...]  case of the letters of a code page "
             "(Windows-1251 by default)",
     RunCase}};
const CliRegistration RetypeRegistration{
    {"retype", "en-ru|ru-en|both|en-uk|ru-uk|uk-i [--in-place] [FILE...]  text typed in the wrong layout", RunRetype}};

}  // namespace
