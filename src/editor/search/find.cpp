#include "editor/search/find.h"

#include <algorithm>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/long_work.h"
#include "editor/text/whole_text.h"
#include "editor/undo/undo.h"
#include "engine/search/replace_all.h"
#include "engine/search/search_text.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

SearchState Search;

void ResetSearchState() { Search = SearchState{}; }

namespace {

// At most max bytes, and nothing from a zero byte on: the buffers are zero-terminated.
Bytes Limited(Bytes bytes, size_t max) {
  size_t zero = bytes.find('\0');
  if (zero != Bytes::npos) bytes.resize(zero);
  if (bytes.size() > max) bytes.resize(max);
  return bytes;
}

std::string HistoryKey(size_t index) { return FindHistorySetting(int(index)); }

// Whether the dialog's combo list may hold an entry read from a setting or the file manager.
void AppendIfNotEmpty(std::vector<std::string>& list, std::string text) {
  if (!text.empty()) list.push_back(std::move(text));
}

int32_t TextLength() { return Editor.EditWindow->GetTextLength(); }

// The replace question, with the editor's selection kept visible while it is shown.
int AskAboutMatch() {
  EditControl& edit = *Editor.EditWindow;
  edit.HideSelection(false);
  int answer = Editor.ShellServices ? Editor.ShellServices->AskReplaceQuestion() : ReplaceAnswerYes;
  edit.HideSelection(true);
  return answer;
}

// The last match wholly before the limit, narrowed down by forward searches over halving ranges.
// Leaves SearchPosition at it, or at -1 when there is none.
void SearchBackwardFrom(int32_t limit, int32_t n) {
  int32_t lo = 0, hi = limit;
  int32_t r = FindInRange(lo, hi);
  Search.SearchPosition = -1;
  if (r < 0) return;
  for (;;) {
    int32_t found, keep;
    do {
      found = r;
      Search.SearchPosition = found;
      keep = lo;
      lo = (hi + found) / 2;
      r = FindInRange(lo, hi);
    } while (r >= 0 && n < hi - lo);
    // A match that straddles the middle lies in [found + 1, lo + n).
    hi = lo + n;
    lo = found + 1;
    r = FindInRange(lo, hi);
    lo = keep;
    if (r < 0) return;
  }
}

}  // namespace

const char* FindDialogCaption(bool replaceMode) { return replaceMode ? "Replace..." : "Find..."; }

FindEntryControls FindEntryState(bool replaceMode, bool hexOn) {
  FindEntryControls state;
  state.Pattern = !hexOn;
  state.Replacement = replaceMode && !hexOn;
  state.HexPattern = hexOn;
  state.HexReplacement = replaceMode && hexOn;
  state.FocusOnHex = hexOn;
  return state;
}

FindDialogParams PrepareFindDialog() {
  FindDialogParams params;
  params.ReplaceMode = Search.ReplaceMode;
  params.WholeWord = Search.WholeWord;
  params.MatchCase = Search.MatchCase;
  params.EntireScope = Search.EntireScope;
  params.SearchBackward = Search.SearchBackward;
  params.PromptOnReplace = Search.PromptOnReplace;

  for (size_t k = 0; k < SearchHistoryCount; ++k)
    AppendIfNotEmpty(params.History, ReadSettingString(HistoryKey(k), Setting::FindHistoryMaxChars + 1));
  if (Shell* shell = Editor.ShellServices) {
    for (size_t k = 0; k < SearchHistoryCount; ++k)
      AppendIfNotEmpty(params.History, shell->ReadWindowsProfileString(FileManagerIniName, FileManagerHistorySection,
                                                                       std::to_string(k), SearchFieldMaxChars));
  }

  if (EditControl* edit = Editor.EditWindow) {
    int32_t s = edit->ExGetSel().cpMin;
    int32_t e = edit->FindWordBreak(WB_MOVEWORDRIGHT, s);
    int32_t b = edit->FindWordBreak(WB_MOVEWORDLEFT, e);
    if (e - b > CaretWordMaxBytes) e = b + CaretWordMaxBytes;
    Bytes word = b < e ? CaretWordForDialog(edit->GetTextRange({b, e}), Editor.CodePageMode) : Bytes();
    if (!word.empty()) {
      params.History.insert(params.History.begin(), word);
      params.PatternText = word;
    }
  }
  return params;
}

bool FindDialogCanClose(const FindDialogParams& params) {
  return params.HexEntry ? !params.HexPattern.empty() : !params.PatternText.empty();
}

void AcceptFindDialog(const FindDialogParams& params) {
  Search.ReplaceAll = params.AllPressed;
  Search.WholeWord = params.WholeWord;
  Search.MatchCase = params.MatchCase;
  Search.EntireScope = params.EntireScope;
  Search.SearchBackward = params.SearchBackward;
  if (Search.ReplaceMode) Search.PromptOnReplace = params.PromptOnReplace;

  if (params.HexEntry) {
    // Bytes given in hexadecimal are searched as they are, and are not part of the history.
    if (Search.ReplaceMode) Search.ReplaceText = Limited(ParseHexPattern(params.HexReplace), ReplaceTextMaxBytes);
    Search.SearchPattern = Limited(ParseHexPattern(params.HexPattern), SearchPatternMaxBytes);
    return;
  }
  if (Search.ReplaceMode)
    Search.ReplaceText = Limited(DialogTextToDocument(params.ReplaceField, Editor.CodePageMode), ReplaceTextMaxBytes);
  Search.SearchPattern = Limited(DialogTextToDocument(params.PatternText, Editor.CodePageMode), SearchPatternMaxBytes);
  UpdateSearchHistory(params.PatternText);
}

void UpdateSearchHistory(std::string_view typed) {
  SearchHistoryList before, after;
  for (size_t k = 0; k < SearchHistoryCount; ++k)
    before[k] = ReadSettingString(HistoryKey(k), Setting::FindHistoryMaxChars + 1);
  after = before;
  PushSearchHistory(after, typed.substr(0, SearchFieldMaxChars));
  // Entries below the place the text came from stay as they are and are not written.
  for (size_t k = SearchHistoryCount; k-- > 0;)
    if (after[k] != before[k] || k == 0) WriteSettingString(HistoryKey(k), after[k]);
}

int32_t FindInRange(int32_t lo, int32_t hi) {
  uint32_t flags = (Search.WholeWord ? FR_WHOLEWORD : 0) | (Search.MatchCase ? FR_MATCHCASE : 0);
  return Editor.EditWindow->FindText(flags, {std::max(lo, 0), hi}, Search.SearchPattern);
}

bool FindNext() {
  const int32_t n = int32_t(Search.SearchPattern.size());
  if (n == 0 || !Editor.EditWindow) return false;
  EditControl& edit = *Editor.EditWindow;
  const CharRange selection = edit.ExGetSel();
  const int32_t s = selection.cpMin;

  if (Search.SearchBackward) {
    if (s < Search.SearchPosition) Search.SearchPosition = s;
    // After a search that found nothing the limit is -1, which the finder reads as the end of
    // the text; the halving needs that end as a number.
    int32_t limit = Search.SearchPosition < 0 ? TextLength() : Search.SearchPosition;
    SearchBackwardFrom(limit, n);
  } else {
    if (s > Search.SearchPosition && !Search.EntireScope) Search.SearchPosition = s;
    Search.SearchPosition = FindInRange(Search.SearchPosition, TextLength());
  }
  if (Search.SearchPosition < 0) return false;

  edit.ExSetSel({Search.SearchPosition, Search.SearchPosition + n});
  if (Search.ReplaceMode) {
    if (!Search.PromptOnReplace) {
      ReplaceMatch();
      return true;
    }
    switch (AskAboutMatch()) {
      case ReplaceAnswerYes:
        ReplaceMatch();
        return true;
      case ReplaceAnswerAll:
        Search.PromptOnReplace = false;
        Search.ReplaceAll = true;
        ReplaceMatch();
        return true;
      case ReplaceAnswerCancel:
        Search.ReplaceAll = false;
        return true;
      default:  // "Нет" and Escape skip the match
        break;
    }
  }
  if (!Search.SearchBackward) Search.SearchPosition += n;
  return true;
}

namespace {
// Whether the replace run under way has changed the text.
bool ReplacedInThisRun = false;
}  // namespace

void ReplaceMatch() {
  ReplacedInThisRun = true;
  Editor.EditWindow->ReplaceSel(true, Search.ReplaceText);
  if (!Search.SearchBackward) Search.SearchPosition += int32_t(Search.ReplaceText.size());
}

namespace {

// Replace-all without questions: the replaced text made at once from the whole text, then put in
// as one whole-text step, as the conversions do — stoppable with Escape until it is whole, the
// text then as it was. The search starts where FindNext would.
void ReplaceTheRestAtOnce() {
  EditControl& edit = *Editor.EditWindow;
  const CharRange selection = edit.ExGetSel();
  int32_t from = Search.SearchPosition;
  if (Search.SearchBackward) {
    if (selection.cpMin < from) from = selection.cpMin;
    if (from < 0) from = TextLength();
  } else if (selection.cpMin > from && !Search.EntireScope) {
    from = selection.cpMin;
  }
  const Bytes text = edit.GetTextRange({0, -1});
  MatchRules rules;
  rules.MatchCase = Search.MatchCase;
  rules.WholeWord = Search.WholeWord;
  rules.Page = Editor.CodePageMode;
  ReplacedText replaced = ReplaceEveryMatch(text, size_t(std::max(from, 0)), Search.SearchBackward,
                                            Search.SearchPattern, Search.ReplaceText, rules);
  // Where every search after the run starts: as after a search that found nothing.
  Search.SearchPosition = -1;
  if (replaced.Count == 0) return;
  if (!ReplaceWholeTextInMode(replaced.Text, true)) return;
  ReplacedInThisRun = true;
  // The history holds the step taken before the run; the control's own one goes.
  if (Editor.MultiLevelUndo) edit.EmptyUndoBuffer();
  const int32_t caret = int32_t(replaced.Caret);
  edit.SetSel(caret, caret);
}

// Finds and replaces while replace-all is on, asking at each match while PromptOnReplace is;
// without the questions, and once they are answered «All», the rest at once.
void FindAndReplaceMatches(bool replacing) {
  if (replacing && Search.ReplaceAll && !Search.PromptOnReplace) {
    ReplaceTheRestAtOnce();
    return;
  }
  while (FindNext() && replacing && Search.ReplaceAll) {
    if (!Search.PromptOnReplace) {
      ReplaceTheRestAtOnce();
      return;
    }
  }
}

// A replace run is one step of the history, taken before it; a run that changed nothing (nothing
// found, every match skipped, the new text refused or stopped) leaves none.
void ReplaceAllMatches(bool replacing) {
  if (!replacing) {
    FindAndReplaceMatches(false);
    return;
  }
  const size_t records = Editor.UndoStore.size();
  TakeUndoSnapshot(WholeText, TextLength());
  ReplacedInThisRun = false;
  FindAndReplaceMatches(true);
  if (!ReplacedInThisRun && Editor.UndoStore.size() > records) Editor.UndoStore.pop_back();
}

}  // namespace

void ShowFindDialog() {
  Shell* shell = Editor.ShellServices;
  if (!shell || !Editor.EditWindow) return;
  FindDialogParams params = PrepareFindDialog();
  if (shell->RunFindDialog(params) != FindDialogOk) return;
  AcceptFindDialog(params);

  if (Search.EntireScope)
    Search.SearchPosition = Search.SearchBackward ? TextLength() : 0;
  else
    Search.SearchPosition = Editor.EditWindow->ExGetSel().cpMin;
  ReplaceAllMatches(Search.ReplaceMode);
}

void FindReplaceCommand(uint16_t command) {
  Search.ReplaceMode = command == 14;
  ShowFindDialog();
}

void FindAgainCommand(uint16_t) {
  if (!Editor.EditWindow) return;
  if (Search.ReplaceMode) {
    ReplaceAllMatches(true);
    return;
  }
  if (!FindNext()) ShowFindDialog();
}
