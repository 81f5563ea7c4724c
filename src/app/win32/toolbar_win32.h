// The platform's toolbar: made, destroyed, its images, its stored layout, its customize dialog
// and the notifications the main window answers for it.
#pragma once

#include <windows.h>

#include "editor/state/state.h"

// Replaces the bitmap held in *place by the file of the index (0 "toolbar2.bmp", 1
// "largebar.bmp") beside the program file, its grey shades mapped to the current 3-D colours;
// absent when the file is missing.
void LoadProgramBitmap(int index, GdiHandle* place);
// Made at the top of the main window with the standard images, the editor's own strip and the
// layout stored under "TBS", or the default buttons when that gives none. Nothing when it exists.
void CreateToolbar();
void DestroyToolbar();
// Sets the button states the editor's state asks for; a command not on the toolbar is left alone.
void IdleUpdate();
// WM_NOTIFY of the toolbar and of its tooltips: true when answered, with the answer in *result.
bool AnswerToolbarNotification(const NMHDR& header, LPARAM lParam, LRESULT* result);
