// The status bar's four parts and the layout of the main window's three children. The texts
// are decided here; the bar itself is the platform's (status_bar_win32.cpp), and each part is
// set through Shell::SetStatusText. Every status operation does nothing while
// Editor.StatusBarWindow is absent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Right edges of the four parts; the last runs to the bar's right end.
inline constexpr int StatusPartEdges[4] = {88, 166, 276, -1};
enum StatusPart : int { CaretPart = 0, LayoutPart = 1, CodePagePart = 2, InsertModePart = 3 };
inline constexpr int StatusBarId = 1;

// "%4u:%u" of column + 1 and line + 1, both counted from 0: line 11, column 4 gives "   5:12".
std::string CaretPositionText(int32_t line, int32_t column);
// "EN", "RU" and "Ukr" for the English, Russian and Ukrainian layouts; any other layout name as
// it stands.
std::string KeyboardLayoutText(std::string_view layoutName);

// The caret part, only when the selection differs from Editor.ShownSelection (a start of -1
// there forces it); a key release that does not move the caret costs one selection query.
void ShowCaretPositionInStatus();
// The layout part, drawn raised: the active keyboard layout.
void ShowKeyboardLayoutInStatus();
// The code-page part: the display name of Editor.CodePageMode, and beside it the file form when
// the file is not the page's own bytes ("ANSI (1251) · UTF-8").
void ShowCodePageInStatus();
// The insert-mode part: "Insert" or "Overwrite" by Editor.OverwriteMode.
void ShowInsertModeInStatus();
// What a new status bar shows at once: its code page and keyboard layout parts.
void FillNewStatusBar();

// Where the text control goes in a client area of width x height under a toolbar and above a
// status bar of the given heights (0 for one that is absent); never a negative height.
struct ChildPlacement {
  int X = 0, Y = 0, Width = 0, Height = 0;
  friend bool operator==(const ChildPlacement&, const ChildPlacement&) = default;
};
ChildPlacement PlaceEditWindow(int width, int height, int toolbarHeight, int statusBarHeight);
