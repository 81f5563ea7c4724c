// Ids of the byte dialog, shared by its template and its procedure. Plain #define lines only:
// the resource compiler reads this file too.
#pragma once

#define IDD_BYTE_EDIT 2        // its caption, "Change byte: " and the file's title, is set when it opens
#define IDC_BYTE_APPLY 103     // "Применить"
#define IDC_BYTE_ADDR_LABEL 105
#define IDC_BYTE_VALUE_LABEL 106
#define IDC_BYTE_FRAME 107
#define IDC_BYTE_ADDRESS 201   // hexadecimal address
#define IDC_BYTE_VALUE 211     // hexadecimal value, the byte shown there, or "ERROR"
