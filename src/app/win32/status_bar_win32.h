// The platform's status bar and the sizes the main window's layout needs (Win32 only).
#pragma once

#include <cstdint>

#include "editor/state/state.h"

// Creates the status bar (child of the main window, visible, with a border, identifier 1) with
// its four parts and fills the code-page and keyboard-layout parts. Nothing when it exists.
void CreateStatusBar();
// Destroys it; Editor.StatusBarWindow becomes absent.
void DestroyStatusBar();

// Long work's progress, done of total, in a progress bar over the first part, made on first
// use and repainted at once (nothing else of the window is); total 0 hides it and the part's
// text shows again. Nothing without a status bar.
void ShowStatusProgress(uint64_t done, uint64_t total);

// Passes the main window's new client size on to a bar (toolbar or status bar), which places
// itself, and answers the bar's height: 0 when the bar is absent.
int SizeBarAndMeasure(WindowHandle bar, int width, int height);
