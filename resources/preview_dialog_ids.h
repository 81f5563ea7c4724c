// Ids of the print preview dialog and its cursors, shared by the template and the procedure.
// Plain #define lines only: the resource compiler reads this file too.
#pragma once

#define IDD_PREVIEW 7
#define IDC_PREVIEW_FIRST 101    // "&1": back to the first page
#define IDC_PREVIEW_NEXT 102     // the next page; its text is set on every drawing
#define IDC_PREVIEW_NUMBER 103   // hidden: the page number of the band drawn
#define IDC_PREVIEW_PICTURE 104  // owner-drawn: the page
#define IDC_ZOOM_IN_CURSOR 1     // over the page at zoom 1
#define IDC_ZOOM_OUT_CURSOR 2    // over the page at zoom 3
