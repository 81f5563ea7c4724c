// The request the driver sends to the editor's main window through tavo2-peek.dll, and the
// answer the hook sends back as WM_COPYDATA to the window in the request's wParam.
#pragma once

#include <windows.h>

inline constexpr const char* PeekMessageName = "TAVO2DriverPeek";
inline constexpr const char* PeekDllName = "tavo2-peek.dll";
inline constexpr ULONG_PTR PeekAnswerTag = 0x54415632;  // "TAV2"
// An answer of this one byte: there is no such menu.
inline constexpr char PeekNoMenu = '\x01';

// lParam of the request: what to read in its high half, a popup position (or a status bar
// part) in its low half.
enum PeekRequestKind : int {
  PeekMenuBar = 1,
  PeekPopup = 2,
  PeekStatusPart = 3,
  PeekSelection = 4,
  PeekUnicodeText = 5,  // the text control's characters as UTF-16, read without any code page
  PeekDrop = 6,         // a file drop on the text control, of the names in the answer window's text
  PeekToolbar = 7,      // the toolbar's buttons: command, state, rectangle on the screen
  PeekOpenPopup = 8,    // which popup of the menu bar is open: its position, "none" or "other"
  PeekCharFormat = 9,   // the format of the text control's selection: face, height, effects, colour
};
inline LPARAM PeekRequest(PeekRequestKind kind, int position) { return LPARAM((kind << 16) | (position & 0xFFFF)); }
inline int PeekKind(LPARAM request) { return int((request >> 16) & 0xFFFF); }
inline int PeekPosition(LPARAM request) { return int(request & 0xFFFF); }

// The names of a drop stand in the answer window's text, one a line; the hook builds the drop
// in the editor's process, as the shell would, and posts it to the text control.
inline constexpr char PeekDropSeparator = '\n';
