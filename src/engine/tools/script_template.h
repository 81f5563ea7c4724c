// The script change of a block (F11): the first line of the selected text is a one-line script
// that is applied to every following line: trimming blanks, or a column template that cuts byte
// columns out of each line and puts fixed texts between them. The script line is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"

inline constexpr size_t ScriptTemplateMaxItems = 20;

enum class ScriptKind : uint8_t {
  TrimTrailing,  // " *"
  TrimLeading,   // "* "
  TrimBoth,      // "*"
  Template,      // anything else
};
ScriptKind ClassifyScriptLine(BytesView line);

// One item of a column template: a literal text, or the byte columns Start to End of a line,
// counted from 1 (End 0: to the end of the line; Start below 1: nothing).
struct ScriptItem {
  bool Literal = false;
  Bytes Text;
  int32_t Start = 0;
  int32_t End = 0;
};
struct ScriptTemplate {
  std::vector<ScriptItem> Items;
  // False when any number is not one, a column is below 1 (0, or the missing one of «-3»), an
  // item's columns run backwards, a quoted text has no closing apostrophe, or the line has more
  // than 20 items: each of them would otherwise blank or cut lines without a word. Problem then
  // says which, naming the item.
  bool Valid = false;
  std::string Problem;
};

// A number of the template: leading blanks skipped, "$", "x" or "0x" (x in either case) for
// hexadecimal digits. Invalid when empty or followed by other bytes; the value is what was read
// before the first wrong byte, and a value beyond 32 bits is invalid too.
struct ScriptNumber {
  int32_t Value = 0;
  bool Valid = false;
};
ScriptNumber ParseScriptNumber(BytesView text);

ScriptTemplate ParseScriptTemplate(BytesView line);

// What the selection becomes: each line after the script line changed by it, with its own line
// break (13 10, or a 10 alone) if it had one. Anything but Changed gives the text back as it
// was, script line included: a template in error, an empty first line (no script: it would
// blank every line), no line after the script line, or a result that would be empty.
enum class ScriptOutcome : uint8_t { Changed, Unchanged, TemplateInError, EmptyScriptLine, NoLines, WouldEmpty };
struct ScriptChangeResult {
  Bytes Text;
  ScriptOutcome Outcome = ScriptOutcome::Unchanged;
};
ScriptChangeResult RunScriptChange(BytesView text);
Bytes ApplyScriptChange(BytesView text);
// One line that tells the user why the block was left as it was (empty for Changed).
std::string ScriptOutcomeMessage(ScriptOutcome outcome);
