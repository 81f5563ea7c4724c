// The platform's status bar and the sizes the main window's layout needs (Win32 only).
#pragma once

#include "core/state.h"

// Creates the status bar (child of the main window, visible, with a border, identifier 1) with
// its four parts and fills the code-page and keyboard-layout parts. Nothing when it exists.
void CreateStatusBar();
// Destroys it; Editor.StatusBarWindow becomes absent.
void DestroyStatusBar();

// Passes the main window's new client size on to a bar (toolbar or status bar), which places
// itself, and answers the bar's height: 0 when the bar is absent.
int SizeBarAndMeasure(WindowHandle bar, int width, int height);
