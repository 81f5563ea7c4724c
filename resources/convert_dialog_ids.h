// Ids of the from-to conversion dialog, shared by its template and its procedure. Plain
// #define lines only: the resource compiler reads this file too.
#pragma once

#define IDD_CONVERT 8
#define IDC_CONVERT_SOURCE 101  // list of the source code pages
#define IDC_CONVERT_TARGET 102  // list of the target code pages
