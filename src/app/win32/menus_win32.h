// The owner-drawn menu items on the platform: the main window's WM_MEASUREITEM, WM_DRAWITEM and
// WM_MENUCHAR for its menu items.
#pragma once

#include <windows.h>

void MeasureMenuItem(MEASUREITEMSTRUCT& measure);
void DrawMenuItem(const DRAWITEMSTRUCT& draw);
// The answer to WM_MENUCHAR: close the menu after posting the command of the letter's item, or
// ignore the character.
LRESULT AnswerMenuCharacter(WPARAM wParam, LPARAM lParam);
