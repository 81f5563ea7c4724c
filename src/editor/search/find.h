// Find and replace (commands 13, 14 and 28): one modal dialog for both, searching the document's
// bytes for a text or hexadecimal pattern forward or backward, and replacing one match, each
// match after a question, or all of them. The control's finder searches forward only; the
// backward search is made of forward searches over shrinking ranges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"

// What the search keeps for the whole run. Only the history outlives it (settings "0" to "9").
struct SearchState {
  Bytes SearchPattern;         // at most 35 bytes, in the document's code page; empty finds nothing
  Bytes ReplaceText;           // at most 32 bytes
  int32_t SearchPosition = 0;  // where the next search goes on; -1 after one that found nothing
  bool WholeWord = false;
  bool MatchCase = false;
  bool EntireScope = false;
  bool SearchBackward = false;
  bool PromptOnReplace = true;
  bool ReplaceMode = false;
  bool ReplaceAll = false;
};
extern SearchState Search;
void ResetSearchState();

// The dialog's parameter object. Filled by PrepareFindDialog before it opens; the dialog sets
// the check boxes and fields from it, and writes back what the user left there.
struct FindDialogParams {
  bool ReplaceMode = false;
  bool WholeWord = false, MatchCase = false, EntireScope = false, SearchBackward = false;
  bool PromptOnReplace = true;       // shown in replace mode only
  std::vector<std::string> History;  // the combo box list, top first, in Windows-1251
  std::string PatternText;           // the combo box text (Windows-1251)
  std::string ReplaceField;          // 109
  std::string HexPattern;            // 107
  std::string HexReplace;            // 110
  bool HexEntry = false;             // the "Hex:" button; off whenever the dialog opens
  bool AllPressed = false;           // left with "All" rather than "Ok"
};

// Dialog ids, as the dialog template (resources/find_dialog.rc) numbers them.
inline constexpr int FindDialogResource = 1;
inline constexpr int ReplaceQuestionResource = 3;
// Results of the dialog and answers of the replace question.
inline constexpr int FindDialogOk = 1;
inline constexpr int FindDialogCancel = 2;
inline constexpr int ReplaceAnswerYes = 1;     // "Да"
inline constexpr int ReplaceAnswerNo = 2;      // "Нет", also Escape
inline constexpr int ReplaceAnswerAll = 6;     // "Все"
inline constexpr int ReplaceAnswerCancel = 7;  // "Отменить"

// The history file of an installed file manager, in the Windows folder; read only.
inline constexpr const char* FileManagerIniName = "Wincmd.INI";
inline constexpr const char* FileManagerHistorySection = "SearchText";

// "Replace..." in replace mode, "Find..." otherwise.
const char* FindDialogCaption(bool replaceMode);
// Which entry fields the "Hex:" button leaves enabled, and where the focus goes: on, the
// hexadecimal fields (the replacement's in replace mode only); off, the text fields.
struct FindEntryControls {
  bool Pattern = true, Replacement = false, HexPattern = false, HexReplacement = false;
  bool FocusOnHex = false;
  friend bool operator==(const FindEntryControls&, const FindEntryControls&) = default;
};
FindEntryControls FindEntryState(bool replaceMode, bool hexOn);

// The dialog's opening state: the options, the history ("0" to "9", then the file manager's), and
// the word under the caret converted to Windows-1251 at the top of the list and as the text.
FindDialogParams PrepareFindDialog();
// "Ok" and "All" close the dialog only when the entry in use is not empty.
bool FindDialogCanClose(const FindDialogParams& params);
// What "Ok" or "All" takes from the dialog: the options, the pattern and replacement (a typed
// text converted to the document's code page and cut to 35 and 32 bytes, a hexadecimal one as it
// is), and the typed pattern into the history.
void AcceptFindDialog(const FindDialogParams& params);

// The control's finder over [lo, hi) with the whole-word and case options; the first match that
// starts at lo or later and ends at hi or earlier, or -1. hi = -1 is the end of the text, a
// negative lo is 0.
int32_t FindInRange(int32_t lo, int32_t hi);

// One search step from SearchPosition; selects the match and, in replace mode, replaces it or
// asks. True when a match was found, whatever the answer.
bool FindNext();
// Replaces the selected match by ReplaceText, through the control's own undo.
void ReplaceMatch();
// Runs the dialog in the mode of ReplaceMode, then the first search (for "All": every
// replacement), all replacements of the run undone in one step.
void ShowFindDialog();
// Adds the typed text to the history settings.
void UpdateSearchHistory(std::string_view typed);

// The Win32 dialogs (app/win32/find_dialog_win32.cpp), owned by `owner`; Win32Shell runs them.
int RunFindDialogBox(void* owner, FindDialogParams& params);
int RunReplaceQuestionBox(void* owner);

// Commands 13 (Find), 14 (Replace) and 28 (Find again, F3).
void FindReplaceCommand(uint16_t command);
void FindAgainCommand(uint16_t command);
