/*
 * Carries the options between the settings, the editor's flags and the dialog.
 * OptionsDialogStartParams gathers the present state into a parameter block, the shell lets the
 * user edit it, and ApplyOptionsDialog runs only if the shell reports a confirmed choice. Applying
 * goes from stored settings to flags, then to the undo history and last to the windows, because
 * the toolbar and status bar are made or removed according to the flags set before.
 */
#include "editor/chrome/options_dialog.h"

#include <algorithm>

#include "editor/state/state.h"
#include "editor/undo/undo.h"
#include "editor/view/status_bar.h"
#include "platform/shell.h"

namespace {

// Far above every range, small enough for any arithmetic on it.
constexpr int64_t Saturated = 1000000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

IndentField ReadIndentField(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // An empty field differs from "0": it is unreadable and falls back to the default, while "0" is
  // a number to be clamped.
  if (text.empty()) return {false, 0};
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return {false, 0};
    // Saturating after every digit keeps the next value * 10 small, however long the input.
    // "99999999" ends as 1000000, which StoredIndent turns into 80 for the left indent.
    value = std::min<int64_t>(value * 10 + (c - '0'), Saturated);
  }
  return {true, value};
}

int32_t StoredIndent(const IndentField& field, const IndentRange& range) {
  // "-5" also ends here, since the sign is not a digit: it stores the default, not the minimum.
  if (!field.Readable) return range.Setting.Default;
  return int32_t(std::clamp<int64_t>(field.Value, range.Min, range.Max));
}

int32_t OpeningIndent(const IndentRange& range) {
  return std::clamp(ReadSettingInt(range.Setting), range.Min, range.Max);
}

OptionsDialogParams OptionsDialogStartParams() {
  // Taken from the windows that exist, not from the stored settings, which can differ after
  // command 45 has made a hidden toolbar.
  Editor.StatusBarWanted = Editor.StatusBarWindow != nullptr;
  Editor.ToolbarWanted = Editor.ToolbarWindow != nullptr;
  OptionsDialogParams params;
  params.Toolbar = Editor.ToolbarWanted;
  params.StatusBar = Editor.StatusBarWanted;
  params.BigButtons = Editor.BigButtons;
  params.MultiLevelUndo = Editor.MultiLevelUndo;
  params.RestorePlacement = Editor.RestorePlacement;
  params.IgnoreBreaks = ReadSettingInt(Setting::IGInOptions) != 0;
  params.FirstIndent = {true, OpeningIndent(FirstIndentRange)};
  params.LeftIndent = {true, OpeningIndent(LeftIndentRange)};
  params.RightIndent = {true, OpeningIndent(RightIndentRange)};
  return params;
}

void ApplyOptionsDialog(const OptionsDialogParams& params) {
  // The dialog's own fields first, as it leaves them on OK.
  WriteSettingInt(Setting::IGInOptions.Name, params.IgnoreBreaks ? 1 : 0);
  WriteSettingInt(Setting::LI.Name, StoredIndent(params.LeftIndent, LeftIndentRange));
  WriteSettingInt(Setting::RI.Name, StoredIndent(params.RightIndent, RightIndentRange));
  WriteSettingInt(Setting::FI.Name, StoredIndent(params.FirstIndent, FirstIndentRange));

  Editor.ToolbarWanted = params.Toolbar;
  Editor.StatusBarWanted = params.StatusBar;
  Editor.MultiLevelUndo = params.MultiLevelUndo;
  Editor.RestorePlacement = params.RestorePlacement;
  Editor.BigButtons = params.BigButtons;
  WriteSettingInt(Setting::ST.Name, Editor.StatusBarWanted ? 1 : 0);
  WriteSettingInt(Setting::TL.Name, Editor.ToolbarWanted ? 1 : 0);
  // Stored the other way round: 1 means that multi-level undo is off.
  WriteSettingInt(Setting::NO.Name, Editor.MultiLevelUndo ? 0 : 1);
  WriteSettingInt(Setting::AU.Name, Editor.RestorePlacement ? 1 : 0);
  WriteSettingInt(Setting::BIG.Name, Editor.BigButtons ? 1 : 0);

  // Without the history a change can no longer be undone to "unchanged": every later
  // modification asks to be saved.
  if (!Editor.MultiLevelUndo) {
    ClearUndoStore();
    Editor.UntrackedChanges = true;
  }

  // Settings, flags and history are already dealt with here; without a shell only the window work
  // is left out.
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  // Rebuilt on every OK, so that the size of the buttons follows BigButtons.
  if (Editor.ToolbarWindow) shell->DestroyToolbar();
  if (Editor.ToolbarWanted) shell->CreateToolbar();
  if (Editor.StatusBarWanted) {
    if (!Editor.StatusBarWindow) {
      shell->CreateStatusBar();
      ShowInsertModeInStatus();
      // No real selection starts at -1, so the remembered one cannot equal the current one when
      // the new bar is first filled.
      Editor.ShownSelection.cpMin = -1;
      ShowCaretPositionInStatus();
    }
  } else if (Editor.StatusBarWindow) {
    shell->DestroyStatusBar();
  }
  // Comes last, when it is settled which bars exist.
  shell->LayOutMainWindowAgain();
}

void RunOptionsDialog(uint16_t) {
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  OptionsDialogParams params = OptionsDialogStartParams();
  if (shell->RunOptionsDialog(params)) ApplyOptionsDialog(params);
}
