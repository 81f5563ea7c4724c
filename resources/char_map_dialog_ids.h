// Ids of the character map, shared by its template and its procedure. Plain #define lines only:
// the resource compiler reads this file too.
#pragma once

#define IDD_CHARACTER_MAP 6
#define IDC_MAP_TEXT 101   // read-only rich-text control with the map, in the document's font
#define IDC_MAP_INSERT 1   // "Вставить в текст", the default button
#define IDC_MAP_COPY 102   // "Копировать"
#define IDC_MAP_CLOSE 2    // "Закрыть"
