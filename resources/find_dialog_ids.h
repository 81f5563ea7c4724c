// Ids of the find dialog and the replace question, shared by their templates and procedures.
// Plain #define lines only: the resource compiler reads this file too.
#pragma once

#define IDD_FIND 1              // one dialog for Find and Replace; its caption is set when it opens
#define IDD_REPLACE_QUESTION 3  // "Заменить?"

#define IDC_FIND_PATTERN 101         // drop-down combo box: the text pattern and the history
#define IDC_FIND_WHOLE_WORD 102
#define IDC_FIND_MATCH_CASE 103
#define IDC_FIND_ENTIRE_SCOPE 104
#define IDC_FIND_BACKWARD 105
#define IDC_FIND_FRAME 106
#define IDC_FIND_HEX_PATTERN 107     // hexadecimal pattern, enabled by the "Hex:" button
#define IDC_FIND_HEX_BUTTON 108      // push-like check button "Hex:"
#define IDC_FIND_REPLACEMENT 109     // replacement text (replace mode only)
#define IDC_FIND_HEX_REPLACEMENT 110 // hexadecimal replacement (replace mode only)
#define IDC_FIND_PROMPT 111          // "&Prompt" (replace mode only)
#define IDC_FIND_TO_LABEL 112        // "To:" (replace mode only)
#define IDC_FIND_ALL 6               // "All" (replace mode only)

// The replace question's buttons are its answers.
#define IDC_REPLACE_YES 1
#define IDC_REPLACE_NO 2
#define IDC_REPLACE_ALL 6
#define IDC_REPLACE_CANCEL 7
