#include "engine/tools/script_template.h"

#include <algorithm>

namespace {

// The next line from pos: up to the next line break, 13 10 or a 10 alone (blocks come from
// other systems too), which is consumed; `lineBreak` is that break, empty when there was none.
BytesView NextLine(BytesView text, size_t& pos, BytesView& lineBreak) {
  size_t end = text.find('\n', pos);
  BytesView line;
  if (end == BytesView::npos) {
    line = text.substr(pos);
    pos = text.size();
    lineBreak = BytesView();
  } else {
    size_t lineEnd = end > pos && text[end - 1] == '\r' ? end - 1 : end;
    line = text.substr(pos, lineEnd - pos);
    lineBreak = text.substr(lineEnd, end + 1 - lineEnd);
    pos = end + 1;
  }
  return line;
}

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

BytesView TrimBlanks(BytesView line, bool leading, bool trailing) {
  if (leading) {
    size_t first = line.find_first_not_of(' ');
    line = first == BytesView::npos ? BytesView() : line.substr(first);
  }
  if (trailing) {
    size_t last = line.find_last_not_of(' ');
    line = last == BytesView::npos ? BytesView() : line.substr(0, last + 1);
  }
  return line;
}

void AppendColumns(Bytes& out, BytesView line, const ScriptItem& item) {
  if (item.Start < 1) return;
  size_t from = size_t(item.Start) - 1;
  if (from >= line.size()) return;
  size_t to = item.End == 0 ? line.size() : std::min(line.size(), size_t(item.End));
  if (to > from) out.append(line.substr(from, to - from));
}

}  // namespace

ScriptKind ClassifyScriptLine(BytesView line) {
  if (line == " *") return ScriptKind::TrimTrailing;
  if (line == "* ") return ScriptKind::TrimLeading;
  if (line == "*") return ScriptKind::TrimBoth;
  return ScriptKind::Template;
}

ScriptNumber ParseScriptNumber(BytesView text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  ScriptNumber number;
  const uint32_t base = hex ? 16 : 10;
  size_t digits = 0;
  uint32_t value = 0;
  for (; i < text.size(); ++i, ++digits) {
    int digit = DigitValue(text[i], hex);
    if (digit < 0) break;
    uint64_t next = uint64_t(value) * base + uint64_t(digit);
    if (next > uint64_t(INT32_MAX)) {  // too large for a column: invalid, with what fitted
      number.Value = int32_t(value);
      return number;
    }
    value = uint32_t(next);
  }
  number.Value = int32_t(value);
  number.Valid = digits > 0 && i == text.size();
  return number;
}

ScriptTemplate ParseScriptTemplate(BytesView line) {
  ScriptTemplate result;
  // The first thing wrong is the one told.
  auto fault = [&](const std::string& problem) {
    if (result.Problem.empty()) result.Problem = problem;
  };
  auto quoted = [](BytesView text) { return "'" + Bytes(text) + "'"; };
  // A column number. One that is not a number is wrong only when it is the last read (what was
  // read before its wrong byte is used, as always); a column below 1 — an explicit 0, or the
  // missing one of «-3» — is always wrong: it would leave every line empty without a word.
  std::string lastNumberFault;
  auto column = [&](BytesView text, BytesView item) {
    ScriptNumber number = ParseScriptNumber(text);
    lastNumberFault = number.Valid ? std::string() : quoted(text) + " in " + quoted(item) + " is not a number";
    if (number.Value < 1)
      fault(text.empty() ? "the item " + quoted(item) + " lacks a column number"
                         : quoted(text) + " in " + quoted(item) + " is not a column (columns count from 1)");
    return number.Value;
  };
  size_t pos = 0;
  // A comma right after a quoted text makes an empty column item, which only separates it from
  // what follows; at the end of the line nothing follows it, and it is wrong.
  std::string separatorFault;
  while (pos < line.size()) {
    if (!separatorFault.empty()) separatorFault.clear();
    if (result.Items.size() == ScriptTemplateMaxItems) {
      // Further items are not cut off silently: the whole template counts as in error.
      fault("it has more than 20 items");
      break;
    }
    ScriptItem item;
    if (line[pos] == '\'') {
      size_t close = line.find('\'', pos + 1);
      size_t end = close == BytesView::npos ? line.size() : close;
      if (close == BytesView::npos) fault("the text " + quoted(line.substr(pos)) + " has no closing apostrophe");
      item.Literal = true;
      item.Text = Bytes(line.substr(pos + 1, end - pos - 1));
      pos = close == BytesView::npos ? line.size() : close + 1;
    } else {
      size_t stop = line.find_first_of("-,", pos);
      if (stop == pos && line[stop] == ',' && !result.Items.empty() && result.Items.back().Literal) {
        item.End = item.Start = 0;
        separatorFault = "the template ends with a comma after its last quoted text";
        pos = stop + 1;
        result.Items.push_back(std::move(item));
        continue;
      }
      size_t firstEnd = stop == BytesView::npos ? line.size() : stop;
      size_t itemEnd = stop != BytesView::npos && line[stop] == '-' ? line.find(',', stop + 1) : stop;
      const BytesView whole = line.substr(pos, (itemEnd == BytesView::npos ? line.size() : itemEnd) - pos);
      item.Start = column(line.substr(pos, firstEnd - pos), whole);
      if (stop != BytesView::npos && line[stop] == '-') {
        size_t comma = line.find(',', stop + 1);
        size_t secondEnd = comma == BytesView::npos ? line.size() : comma;
        BytesView second = line.substr(stop + 1, secondEnd - stop - 1);
        item.End = second.empty() ? 0 : column(second, whole);
        if (item.Start > 0 && item.End > 0 && item.Start > item.End)
          fault("the columns " + quoted(whole) + " run backwards");
        pos = comma == BytesView::npos ? line.size() : comma + 1;
      } else {
        item.End = item.Start;
        pos = stop == BytesView::npos ? line.size() : stop + 1;
      }
    }
    result.Items.push_back(std::move(item));
  }
  if (!separatorFault.empty()) fault(separatorFault);
  if (!lastNumberFault.empty()) fault(lastNumberFault);
  result.Valid = result.Problem.empty();
  return result;
}

ScriptChangeResult RunScriptChange(BytesView text) {
  ScriptChangeResult result{Bytes(text), ScriptOutcome::Unchanged};
  if (text.empty()) return result;
  size_t pos = 0;
  BytesView lineBreak;
  BytesView scriptLine = NextLine(text, pos, lineBreak);
  // An empty first line is no script: as a template of no items it would blank every line.
  if (scriptLine.empty()) {
    result.Outcome = ScriptOutcome::EmptyScriptLine;
    return result;
  }
  ScriptKind kind = ClassifyScriptLine(scriptLine);
  ScriptTemplate columns;
  if (kind == ScriptKind::Template) {
    columns = ParseScriptTemplate(scriptLine);
    if (!columns.Valid) {
      result.Outcome = ScriptOutcome::TemplateInError;
      return result;
    }
  }
  if (pos >= text.size()) {
    result.Outcome = ScriptOutcome::NoLines;
    return result;
  }
  Bytes out;
  out.reserve(text.size() - pos);
  while (pos < text.size()) {
    BytesView line = NextLine(text, pos, lineBreak);
    switch (kind) {
      case ScriptKind::TrimTrailing:
        out.append(TrimBlanks(line, false, true));
        break;
      case ScriptKind::TrimLeading:
        out.append(TrimBlanks(line, true, false));
        break;
      case ScriptKind::TrimBoth:
        out.append(TrimBlanks(line, true, true));
        break;
      case ScriptKind::Template:
        for (const ScriptItem& item : columns.Items) {
          if (item.Literal)
            out.append(item.Text);
          else
            AppendColumns(out, line, item);
        }
        break;
    }
    out.append(lineBreak);  // each line keeps its own break
  }
  if (out.empty()) {
    result.Outcome = ScriptOutcome::WouldEmpty;
    return result;
  }
  result.Text.swap(out);
  result.Outcome = ScriptOutcome::Changed;
  return result;
}

Bytes ApplyScriptChange(BytesView text) { return RunScriptChange(text).Text; }

std::string ScriptOutcomeMessage(ScriptOutcome outcome) {
  switch (outcome) {
    case ScriptOutcome::TemplateInError:
      return "The script line is not a valid column template; the block is left as it was.";
    case ScriptOutcome::EmptyScriptLine:
      return "The first line of the block is empty, so there is no script; the block is left as it was.";
    case ScriptOutcome::NoLines:
      return "The block has no lines after its script line; it is left as it was.";
    case ScriptOutcome::WouldEmpty:
      return "The script would leave nothing of the block; it is left as it was.";
    case ScriptOutcome::Changed:
    case ScriptOutcome::Unchanged:
      break;
  }
  return std::string();
}
