// tavo2-cli multireplace, translit, strip-html, rtf, unescape, breaks and format: the pair
// tables, the transliteration, the cleanups and the paragraph formatter over whole inputs.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "engine/convert/cleanups.h"
#include "engine/convert/formatter.h"
#include "engine/convert/multi_replace.h"
#include "engine/convert/rtf_reader.h"

namespace {

// A whole number from 0 to 10000 (wider margins would only produce lines of blanks).
bool ParseCount(const char* command, const std::pair<std::string, std::string>& option, int32_t* value) {
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(option.second.c_str(), &end, 10);
  if (option.second.empty() || *end != '\0' || errno != 0 || number < 0 || number > 10000) {
    UsageError("%s: %s wants a whole number from 0 to 10000, not '%s'", command, option.first.c_str(),
               option.second.c_str());
    return false;
  }
  *value = static_cast<int32_t>(number);
  return true;
}

// The code page named by --from: ansi, oem or koi8, as the editor's modes.
bool ParseFromPage(const char* command, const std::string& value, uint8_t* page) {
  if (value == "ansi")
    *page = CodePageAnsi;
  else if (value == "oem")
    *page = CodePageOem;
  else if (value == "koi8")
    *page = CodePageKoi8;
  else
    return UsageError("%s: --from wants ansi, oem or koi8, not '%s'", command, value.c_str()), false;
  return true;
}

int RunMultiReplace(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("multireplace", argc, argv, {{"--reverse", false}, {"--table", true}}, &args);
      exit >= 0)
    return exit;
  std::vector<std::string> tables;
  for (const auto& [name, value] : args.Options)
    if (name == "--table") tables.push_back(value);
  if (tables.empty()) return UsageError("multireplace: --table T is required");
  if (tables.size() > 2) return UsageError("multireplace: at most two --table options");
  if (args.InPlace)
    if (int exit = CheckInPlaceFiles(args.Operands); exit >= 0) return exit;
  PairList pairs;
  size_t ignored = 0;
  for (const std::string& table : tables) {
    std::string bytes;
    if (table == "-") return UsageError("multireplace: a table cannot be standard input");
    if (!ReadInput(table.c_str(), &bytes))
      return Failure("cannot read table %s: %s", table.c_str(), std::strerror(errno));
    ParsePairTable(bytes, &pairs, &ignored);
  }
  if (ignored > 0) std::fprintf(stderr, "tavo2-cli: multireplace: %s\n", PairLimitMessage(ignored).c_str());
  bool reverse = args.Has("--reverse");
  const PairsNature nature = NatureOfPairs(pairs, reverse);
  // One file alone is cut into pieces that go to several threads; several files are worked on
  // at once instead.
  const unsigned threads = args.Operands.size() > 1 ? 1 : CliJobs();
  if (!nature.MayNotFinish && nature.Separator >= 0) {
    // A table that always finishes, on a text that can be cut after its separator byte: the
    // input streams through in pieces, which give the same text as the whole.
    // Cut after the last separating byte: on a long line without a line feed, a space or a
    // letter of no pair serves as well.
    PieceTransform piecewise{[&nature](BytesView pending, bool) -> size_t {
                               for (size_t at = pending.size(); at-- > 0;)
                                 if (nature.Separates[static_cast<uint8_t>(pending[at])]) return at + 1;
                               return 0;
                             },
                             [&](BytesView piece, bool, bool) {
                               Bytes text(piece);
                               // Such a table stops only when memory runs out: the run then
                               // stops with a message, as on any other piece it cannot make.
                               if (!ApplyPairs(pairs, reverse, &text, RestartWorkAllowance, threads).Finished)
                                 throw std::bad_alloc();
                               return text;
                             }};
    return TransformInputsInPieces(args.Operands, args.InPlace, piecewise);
  }
  // A table whose rule does not finish leaves that input as it was (exit 1 and a line).
  std::atomic<bool> unfinished = false;  // files may be worked on at once
  int result = TransformInputs(args.Operands, args.InPlace, [&](std::string& input) {
    PairsOutcome outcome = ApplyPairs(pairs, reverse, &input, RestartWorkAllowance, threads);
    if (!outcome.Finished) {
      std::fprintf(stderr, "tavo2-cli: multireplace: %s\n", UnfinishedPairsMessage(pairs, outcome, reverse).c_str());
      unfinished = true;
    }
    return std::move(input);
  });
  return result == 0 && unfinished ? 1 : result;
}

int RunTranslit(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("translit", argc, argv, {{"--from", true}}, &args); exit >= 0) return exit;
  uint8_t mode = CodePageAnsi;
  for (const auto& option : args.Options)
    if (!ParseFromPage("translit", option.second, &mode)) return 2;
  // Byte by byte: any piece can go at once.
  PieceTransform translit{[](BytesView pending, bool) { return pending.size(); },
                          [mode](BytesView piece, bool, bool) { return TransliterateBlock(piece, mode); }};
  return TransformInputsInPieces(args.Operands, args.InPlace, translit);
}

int RunStripHtml(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("strip-html", argc, argv,
                                   {{"--keep-links", false}, {"--text", false}, {"--from", true}}, &args);
      exit >= 0)
    return exit;
  const bool keepLinks = args.Has("--keep-links"), visible = args.Has("--text");
  uint8_t page = CodePageAnsi;
  for (const auto& [name, value] : args.Options)
    if (name == "--from") {
      // Only the text a reader sees has characters beyond the bytes of the tags and entities.
      if (!visible) return UsageError("strip-html: --from goes with --text");
      if (!ParseFromPage("strip-html", value, &page)) return 2;
    }
  // A piece ends where the reading of the markups before it is complete, after a line feed of
  // the text or right after a tag, so that the pieces give what the whole text gives.
  PieceTransform strip{[visible](BytesView pending, bool) { return HtmlPieceEnd(pending, visible); },
                       [=](BytesView piece, bool, bool) {
                         return visible ? HtmlVisibleText(piece, page, keepLinks) : StripHtml(piece, keepLinks);
                       }};
  return TransformInputsInPieces(args.Operands, args.InPlace, strip);
}

int RunRtf(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("rtf", argc, argv, {}, &args); exit >= 0) return exit;
  // Text that is not RTF passes unchanged, as the editor leaves it alone.
  return TransformInputs(args.Operands, args.InPlace, [](const std::string& input) {
    Bytes plain;
    return RtfToPlainText(input, &plain) ? plain : input;
  });
}

int RunUnescape(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("unescape", argc, argv, {}, &args); exit >= 0) return exit;
  // An escape is at most «\'XX»: a piece may end anywhere but inside one, that is, not after an
  // escape's first byte, its second, or a backslash that may stand before an apostrophe.
  PieceTransform unescape{
      [](BytesView pending, bool) {
        size_t cut = pending.size();
        auto opens = [](char c) { return c == '=' || c == '\''; };
        while (cut > 0 && (opens(pending[cut - 1]) || pending[cut - 1] == '\\' || (cut > 1 && opens(pending[cut - 2]))))
          --cut;
        return cut;
      },
      [](BytesView piece, bool, bool) { return DecodeEscapes(piece); }};
  return TransformInputsInPieces(args.Operands, args.InPlace, unescape);
}

int RunBreaks(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("breaks", argc, argv, {}, &args); exit >= 0) return exit;
  // A 13 at the end of a piece waits to see whether a 10 follows it.
  PieceTransform breaks{[](BytesView pending, bool) {
                          return !pending.empty() && pending.back() == '\r' ? pending.size() - 1 : pending.size();
                        },
                        [](BytesView piece, bool, bool) { return CompleteLineBreaks(piece); }};
  return TransformInputsInPieces(args.Operands, args.InPlace, breaks);
}

int RunFormat(int argc, char** argv) {
  CliArguments args;
  if (int exit = ParseCliArguments("format", argc, argv,
                                   {{"--first", true}, {"--left", true}, {"--right", true}, {"--ignore-breaks", false}},
                                   &args);
      exit >= 0)
    return exit;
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
  for (const auto& option : args.Options) {
    if (option.first == "--ignore-breaks")
      settings.IgnoreBreaks = true;
    else if (!ParseCount("format", option,
                         option.first == "--first"  ? &settings.FirstIndent
                         : option.first == "--left" ? &settings.LeftIndent
                                                    : &settings.RightMargin))
      return 2;
  }
  // A left margin at or beyond the right one leaves no room for a word: said, not taken as 0.
  if (settings.LeftIndent >= settings.RightMargin || settings.FirstIndent >= settings.RightMargin)
    return UsageError("format: --%s %d leaves no room before --right %d",
                      settings.LeftIndent >= settings.RightMargin ? "left" : "first",
                      int(settings.LeftIndent >= settings.RightMargin ? settings.LeftIndent : settings.FirstIndent),
                      int(settings.RightMargin));
  // Paragraph by paragraph: a piece ends after a line feed that has text after it; within a long
  // line (or with --ignore-breaks, where the whole input is one line) at the start of an output
  // line that the filling of the lines before it has fixed. An empty input stays empty: the
  // editor does not format an empty block.
  // A cut at a paragraph's start makes the next piece a first one; told from Cut to the Transform
  // after the one of the piece before the cut (each input is made on one thread).
  struct ParagraphCuts {
    bool CutAtStart = false, PieceStarts = false;
  };
  static thread_local ParagraphCuts cuts;
  PieceTransform format{[&settings, command](BytesView pending, bool first) -> size_t {
                          cuts.CutAtStart = false;
                          if (!settings.IgnoreBreaks) {
                            size_t feed =
                                pending.size() < 2 ? BytesView::npos : pending.rfind('\n', pending.size() - 2);
                            if (feed != BytesView::npos) return feed + 1;
                          }
                          return FormatLineCut(command, pending, settings, first || cuts.PieceStarts, &cuts.CutAtStart);
                        },
                        [&](BytesView piece, bool first, bool last) {
                          if (first) cuts.PieceStarts = false;
                          const bool starts = first || cuts.PieceStarts;
                          cuts.PieceStarts = cuts.CutAtStart;
                          cuts.CutAtStart = false;
                          return FormatParagraphsPiece(command, piece, settings, starts, last);
                        }};
  return TransformInputsInPieces(args.Operands, args.InPlace, format);
}

const CliRegistration registrations[] = {
    CliRegistration({"multireplace",
                     "[--reverse] --table T [--table T2] [--in-place] [FILE...]  pairs of the .tbl files, 100 at most",
                     RunMultiReplace}),
    CliRegistration({"translit",
                     "[--from ansi|oem|koi8] [--in-place] [FILE...]  Cyrillic to Latin letters (other bytes as 866)",
                     RunTranslit}),
    CliRegistration({"strip-html",
                     "[--keep-links] [--text [--from ansi|oem|koi8]] [--in-place] [FILE...]  removes HTML tags and "
                     "decodes the basic entities; --text: the text a reader of the page sees, every entity the code "
                     "page has decoded",
                     RunStripHtml}),
    CliRegistration(
        {"rtf", "[--in-place] [FILE...]  the plain text of an RTF document (other text unchanged)", RunRtf}),
    CliRegistration({"unescape", "[--in-place] [FILE...]  decodes =XX and \\'xx byte escapes", RunUnescape}),
    CliRegistration({"breaks", "[--in-place] [FILE...]  completes each lone 13 to a 13, 10 line break", RunBreaks}),
    CliRegistration(
        {"format",
         "justify|centre|left|right [--first N] [--left N] [--right N] [--ignore-breaks] [--in-place] [FILE...]",
         RunFormat}),
};

}  // namespace
