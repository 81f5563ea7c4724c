// Commands as data: one table of every command number with the operation it runs, the menu
// popup that holds its item, and the rule that enables it. MainWindowProc looks a number up
// and runs it; a number without an operation does nothing.
#pragma once

#include <cstdint>

using CommandOperation = void (*)(uint16_t command);

enum class EnableRule : uint8_t {
  Always,
  UndoAvailable,       // Undo: the history is not empty, or the control can undo
  ClipboardHasText,    // Paste
  Modified,            // Save: the control's modified flag
  SelectionNotEmpty,   // Cut, Copy, Delete
};

struct CommandRow {
  uint16_t Number;
  CommandOperation Operation;  // nullptr: not built yet, the command does nothing
  int8_t Popup;                // popup of the menu bar holding the item, -1 for none
  EnableRule Enable;
};

// Every command number, in one table.
const CommandRow* CommandTableBegin();
const CommandRow* CommandTableEnd();
const CommandRow* FindCommand(uint16_t number);

// Runs the command's operation, then shows the caret's place afresh. False when the number
// has no row or no operation yet.
bool RunCommand(uint16_t number);

// The small snapshot that menu enabling depends on.
struct EnableSnapshot {
  bool SelectionEmpty = true;
  bool ClipboardHasText = false;
  bool UndoStoreEmpty = true;
  bool MultiLevelUndo = true;
  bool CanUndo = false;
  bool Modified = false;
};
EnableSnapshot TakeEnableSnapshot();
bool CommandEnabled(uint16_t number, const EnableSnapshot& snapshot);
// Popups whose items are enabled or greyed when they open: File (0) and Edit (1); the
// right-click menu is the Edit popup and arrives as position 0.
bool PopupHasEnablingRule(int position, bool systemMenu);
// The commands the rule decides; all others are always enabled.
inline constexpr uint16_t RuledCommands[] = {4, 3, 9, 1, 2, 6};
