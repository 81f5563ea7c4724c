// The options dialog (command 37, dialog resource 5, "Настройка"): the toolbar, the status bar,
// large buttons, the multi-level undo history, the window placement, and the four settings of
// the paragraph formatter. The dialog only shows OptionsDialogParams and hands the user's
// choice back; what it opens with and what a confirmed choice does is decided here.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/state/settings.h"

// A number field as the user left it: Readable is false when it holds no number (empty, or
// anything but digits); Value is the number, saturated at a value far above every range.
struct IndentField {
  bool Readable = true;
  int64_t Value = 0;
  friend bool operator==(const IndentField&, const IndentField&) = default;
};
// Digits only, with blanks around them allowed (the field of the up-down control may show them).
IndentField ReadIndentField(std::string_view text);

// The ranges of the three up-down controls, with the setting each field stands for.
struct IndentRange {
  IntSetting Setting;
  int32_t Min, Max;
};
inline constexpr IndentRange FirstIndentRange{Setting::FI, 0, 80};
inline constexpr IndentRange LeftIndentRange{Setting::LI, 0, 80};
inline constexpr IndentRange RightIndentRange{Setting::RI, 10, 128};
// What is stored for a field: its default when it holds no number, otherwise the number
// clamped to the field's range.
int32_t StoredIndent(const IndentField& field, const IndentRange& range);
// The position a field opens with: the stored value clamped to its range.
int32_t OpeningIndent(const IndentRange& range);

struct OptionsDialogParams {
  bool Toolbar = false;          // "Панель"
  bool StatusBar = false;        // "Статус"
  bool BigButtons = false;       // "BIG кнопка"
  bool MultiLevelUndo = true;    // "Многоуровневый откат"
  bool RestorePlacement = true;  // "Восстановить размер"
  bool IgnoreBreaks = true;      // "Игнорировать разрыв"
  IndentField FirstIndent, LeftIndent, RightIndent;
};

// The state the dialog opens with: the bars as they exist now, the editor's flags, "IG" read
// with default 1 and the three indents.
OptionsDialogParams OptionsDialogStartParams();

// What OK does: "IG", "LI", "RI", "FI" as the dialog leaves them, then "ST", "TL", "NO", "AU",
// "BIG"; forgets the history when multi-level undo is off; rebuilds the toolbar, makes or
// removes the status bar and lays the window out again.
void ApplyOptionsDialog(const OptionsDialogParams& params);

// Command 37: a dialog closed any other way than by OK changes nothing.
void RunOptionsDialog(uint16_t command);

// The Win32 dialog (app/win32/options_dialog_win32.cpp), owned by `owner`; Win32Shell runs it.
bool ShowOptionsDialog(void* owner, OptionsDialogParams& params);
