// tavo2-cli multireplace, translit, strip-html, rtf, unescape, breaks and format: the pair
// tables, the transliteration, the cleanups and the paragraph formatter over whole inputs.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "convert/cleanups.h"
#include "convert/formatter.h"
#include "convert/multi_replace.h"
#include "convert/rtf_reader.h"

namespace {

struct OptionSpec {
  const char* Name;  // with its dashes
  bool TakesValue;
};

struct ParsedOption {
  std::string Name;
  std::string Value;
};

struct Arguments {
  std::vector<ParsedOption> Options;
  std::vector<const char*> Operands;
  bool InPlace = false;
};

// Options may stand anywhere before "--", a value as "--name VALUE" or "--name=VALUE"; "-" is
// an operand (standard input). False after a one-line message for anything unknown.
bool ParseArguments(const char* command, int argc, char** argv, std::initializer_list<OptionSpec> specs,
                    Arguments* out) {
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (optionsEnded || arg == "-" || arg.rfind("-", 0) != 0) {
      out->Operands.push_back(argv[i]);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--in-place") {
      out->InPlace = true;
      continue;
    }
    std::string name = arg, value;
    size_t equals = arg.find('=');
    if (equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const OptionSpec* known = nullptr;
    for (const OptionSpec& s : specs)
      if (name == s.Name) known = &s;
    if (!known) {
      UsageError("%s: unknown option '%s'", command, arg.c_str());
      return false;
    }
    if (known->TakesValue && equals == std::string::npos) {
      if (i + 1 >= argc) {
        UsageError("%s: %s needs a value", command, name.c_str());
        return false;
      }
      value = argv[++i];
    } else if (!known->TakesValue && equals != std::string::npos) {
      UsageError("%s: %s takes no value", command, name.c_str());
      return false;
    }
    out->Options.push_back({name, value});
  }
  return true;
}

bool HasOption(const Arguments& args, const char* name) {
  for (const ParsedOption& option : args.Options)
    if (option.Name == name) return true;
  return false;
}

// A whole number from 0 to 10000 (wider margins would only produce lines of blanks).
bool ParseCount(const char* command, const ParsedOption& option, int32_t* value) {
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(option.Value.c_str(), &end, 10);
  if (option.Value.empty() || *end != '\0' || errno != 0 || number < 0 || number > 10000) {
    UsageError("%s: %s wants a whole number from 0 to 10000, not '%s'", command, option.Name.c_str(),
               option.Value.c_str());
    return false;
  }
  *value = static_cast<int32_t>(number);
  return true;
}

int RunMultiReplace(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments("multireplace", argc, argv, {{"--reverse", false}, {"--table", true}}, &args)) return 2;
  std::vector<std::string> tables;
  for (const ParsedOption& option : args.Options)
    if (option.Name == "--table") tables.push_back(option.Value);
  if (tables.empty()) return UsageError("multireplace: --table T is required");
  if (tables.size() > 2) return UsageError("multireplace: at most two --table options");
  PairList pairs;
  size_t ignored = 0;
  for (const std::string& table : tables) {
    std::string bytes;
    if (table == "-" || !ReadInput(table.c_str(), &bytes)) {
      std::fprintf(stderr, "tavo2-cli: cannot read table %s\n", table.c_str());
      return 1;
    }
    ParsePairTable(bytes, &pairs, &ignored);
  }
  if (ignored > 0) std::fprintf(stderr, "tavo2-cli: multireplace: %s\n", PairLimitMessage(ignored).c_str());
  bool reverse = HasOption(args, "--reverse");
  // A table whose rule does not finish leaves that input as it was (exit 1 and a line).
  bool unfinished = false;
  int result = TransformInputs(args.Operands, args.InPlace, [&](const std::string& input) {
    Bytes text = input;
    PairsOutcome outcome = ApplyPairs(pairs, reverse, &text);
    if (!outcome.Finished) {
      std::fprintf(stderr, "tavo2-cli: multireplace: %s\n", UnfinishedPairsMessage(pairs, outcome, reverse).c_str());
      unfinished = true;
    }
    return text;
  });
  return result == 0 && unfinished ? 1 : result;
}

int RunTranslit(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments("translit", argc, argv, {{"--from", true}}, &args)) return 2;
  uint8_t mode = CodePageAnsi;
  for (const ParsedOption& option : args.Options) {
    if (option.Value == "ansi")
      mode = CodePageAnsi;
    else if (option.Value == "oem")
      mode = CodePageOem;
    else if (option.Value == "koi8")
      mode = CodePageKoi8;
    else
      return UsageError("translit: --from wants ansi, oem or koi8, not '%s'", option.Value.c_str());
  }
  return TransformInputs(args.Operands, args.InPlace,
                         [&](const std::string& input) { return TransliterateBlock(input, mode); });
}

int RunStripHtml(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments("strip-html", argc, argv, {{"--keep-links", false}}, &args)) return 2;
  bool keepLinks = HasOption(args, "--keep-links");
  return TransformInputs(args.Operands, args.InPlace,
                         [&](const std::string& input) { return StripHtml(input, keepLinks); });
}

int RunRtf(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments("rtf", argc, argv, {}, &args)) return 2;
  // Text that is not RTF passes unchanged, as the editor leaves it alone.
  return TransformInputs(args.Operands, args.InPlace, [](const std::string& input) {
    Bytes plain;
    return RtfToPlainText(input, &plain) ? plain : input;
  });
}

int RunUnescape(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments("unescape", argc, argv, {}, &args)) return 2;
  return TransformInputs(args.Operands, args.InPlace, [](const std::string& input) { return DecodeEscapes(input); });
}

int RunBreaks(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments("breaks", argc, argv, {}, &args)) return 2;
  return TransformInputs(args.Operands, args.InPlace,
                         [](const std::string& input) { return CompleteLineBreaks(input); });
}

int RunFormat(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments("format", argc, argv,
                      {{"--first", true}, {"--left", true}, {"--right", true}, {"--ignore-breaks", false}}, &args))
    return 2;
  if (args.Operands.empty()) return UsageError("format: justify, centre, left or right is required");
  std::string alignment = args.Operands.front();
  args.Operands.erase(args.Operands.begin());
  FormatCommand command;
  if (alignment == "justify")
    command = FormatJustify;
  else if (alignment == "centre")
    command = FormatCentre;
  else if (alignment == "left")
    command = FormatLeft;
  else if (alignment == "right")
    command = FormatRight;
  else
    return UsageError("format: '%s' is not justify, centre, left or right", alignment.c_str());
  FormatSettings settings;
  for (const ParsedOption& option : args.Options) {
    if (option.Name == "--ignore-breaks")
      settings.IgnoreBreaks = true;
    else if (!ParseCount("format", option,
                         option.Name == "--first" ? &settings.FirstIndent
                         : option.Name == "--left" ? &settings.LeftIndent
                                                   : &settings.RightMargin))
      return 2;
  }
  // An empty input stays empty: the editor does not format an empty block.
  return TransformInputs(args.Operands, args.InPlace, [&](const std::string& input) {
    return input.empty() ? input : FormatParagraphs(command, input, settings);
  });
}

const CliRegistration registrations[] = {
    CliRegistration({"multireplace", "[--reverse] --table T [--table T2] [--in-place] [FILE...]  pairs of the .tbl files, 100 at most",
                     RunMultiReplace}),
    CliRegistration({"translit", "[--from ansi|oem|koi8] [--in-place] [FILE...]  Cyrillic to Latin letters (other bytes as 866)",
                     RunTranslit}),
    CliRegistration({"strip-html", "[--keep-links] [--in-place] [FILE...]  removes HTML tags and decodes the basic entities",
                     RunStripHtml}),
    CliRegistration({"rtf", "[--in-place] [FILE...]  the plain text of an RTF document (other text unchanged)", RunRtf}),
    CliRegistration({"unescape", "[--in-place] [FILE...]  decodes =XX and \\'xx byte escapes", RunUnescape}),
    CliRegistration({"breaks", "[--in-place] [FILE...]  completes each lone 13 to a 13, 10 line break", RunBreaks}),
    CliRegistration({"format",
                     "justify|centre|left|right [--first N] [--left N] [--right N] [--ignore-breaks] [--in-place] [FILE...]",
                     RunFormat}),
};

}  // namespace
