// Ids of the options dialog, shared by its template and its procedure. Plain #define lines
// only: the resource compiler reads this file too.
#pragma once

#define IDD_OPTIONS 5
#define IDC_OPTIONS_BIG 101         // large toolbar buttons
#define IDC_OPTIONS_UNUSED 106      // hidden combo box, not used
#define IDC_OPTIONS_FRAME 107
#define IDC_OPTIONS_TOOLBAR 108
#define IDC_OPTIONS_STATUS 109
#define IDC_OPTIONS_UNDO 110        // multi-level undo
#define IDC_OPTIONS_PLACEMENT 111   // restore the window placement
#define IDC_OPTIONS_PARAGRAPH 112
#define IDC_OPTIONS_LEFT 113        // left indent, "LI"
#define IDC_OPTIONS_LEFT_SPIN 114
#define IDC_OPTIONS_RIGHT 115       // right margin, "RI"
#define IDC_OPTIONS_RIGHT_SPIN 116
#define IDC_OPTIONS_FIRST 121       // first-line indent, "FI"
#define IDC_OPTIONS_FIRST_SPIN 122
#define IDC_OPTIONS_IGNORE 144      // ignore single line breaks, "IG"
