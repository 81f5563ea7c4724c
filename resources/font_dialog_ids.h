// Ids of the font dialog of a code page, shared by its template and its procedure. Plain
// #define lines only: the resource compiler reads this file too.
#pragma once

#define IDD_FONT 4
#define IDC_FONT_SAMPLE 100   // the face picture, read-only
#define IDC_FONT_FACE 101     // face list: an empty entry, then the screen's font families
#define IDC_FONT_CHARSET 102  // the three character sets
#define IDC_FONT_SIZE 103     // 1 to 20 points
#define IDC_FONT_BOLD 104
#define IDC_FONT_ITALIC 105
