// The help window of F1: the help as read-only rich text, its sections listed at the left.
#pragma once

#include <windows.h>

// Opens the window at the start of the help (or brings an open one back there).
void OpenHelpWindow(HWND owner);
