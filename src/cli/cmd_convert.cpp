// tavo2-cli convert, fido, koi8-retype, case and retype: the byte-for-byte rewrites of the
// code-page tables and the case and layout lists. Each output byte depends only on its input
// byte (title case also on the one before), so standard output is written piece by piece and
// a file of any size passes in constant memory.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/codepages/code_page_tables.h"
#include "engine/convert/case_layout.h"

namespace {

// A rewrite: every byte through a map, or title case.
struct Rewrite {
  ByteMap Map = IdentityByteMap();
  bool Title = false;
};

void ApplyRewrite(const Rewrite& rewrite, char* bytes, size_t count, bool* atWordStart) {
  if (rewrite.Title)
    *atWordStart = TitleCase(bytes, count, *atWordStart);
  else
    ApplyByteMap(bytes, count, rewrite.Map);
}

// Copies one input to standard output through the rewrite; 0, or 1 after a message.
int StreamOne(const char* path, const Rewrite& rewrite) {
  bool fromStdin = !path || std::strcmp(path, "-") == 0;
  FILE* in = fromStdin ? stdin : std::fopen(path, "rb");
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

// Parses the arguments and checks for the `fixed` leading operands (the rest are the files).
// Returns -1 to go on, or the exit code: 0 after --help, 2 after a usage message.
int Prepare(const char* command, int argc, char** argv, size_t fixed, CliArguments* args) {
  if (int exit = ParseCliArguments(command, argc, argv, {}, args); exit >= 0) return exit;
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
  int from = Choose("convert", "code page", args.Operands[0], CodePageChoices);
  if (from < 0) return 2;
  int to = Choose("convert", "code page", args.Operands[1], CodePageChoices);
  if (to < 0) return 2;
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
  if (int exit = Prepare(command, argc, argv, 1, &args); exit >= 0) return exit;
  int code = Choose(command, what, args.Operands[0], begin, end);
  if (code < 0) return 2;
  Rewrite rewrite;
  if (code == TitleCaseCode)
    rewrite.Title = true;
  else
    rewrite.Map = *CaseLayoutByteMap(code);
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
    {"convert", "FROM TO [--in-place] [FILE...]  code page to code page through 866 (ansi oem koi8 iso mac)",
     RunConvert}};
const CliRegistration FidoRegistration{
    {"fido", "FROM [--in-place] [FILE...]  to 866 with Latin H and p for Н and р", RunFido}};
const CliRegistration Koi8RetypeRegistration{
    {"koi8-retype", "[--in-place] [FILE...]  KOI8-R letters read as Windows-1251 back to Windows-1251", RunKoi8Retype}};
const CliRegistration CaseRegistration{
    {"case", "upper|lower|swap|title [--in-place] [FILE...]  case of Windows-1251 text", RunCase}};
const CliRegistration RetypeRegistration{
    {"retype", "en-ru|ru-en|both|en-uk|ru-uk|uk-i [--in-place] [FILE...]  text typed in the wrong layout", RunRetype}};

}  // namespace
