// The character map (command 11) and the date and time insertion (command 39).
#pragma once

#include <cstdint>

#include "engine/types.h"

class EditControl;

// Dialog resource 6.
inline constexpr int CharacterMapResource = 6;

// The bytes 32 to 255 in ascending order, in seven rows of 32 with 13, 10 before 64, 96, 128,
// 160, 192 and 224: 236 bytes.
Bytes CharacterMapText();

// The map control as the dialog opens: the document's code page and the character format of
// its selection (size, colour, face, character set, bold and italic) on the whole map, the
// background of the setting "Bk" (windowColor when it is absent), the map text.
void PrepareCharacterMap(EditControl& map, ColorRef windowColor);

// "Вставить в текст": the bytes picked in the map in place of the document's selection, as one
// undo step; no code-page conversion, the map showing the document's own code page. An empty
// pick does nothing.
void InsertFromCharacterMap(BytesView picked);
// "Копировать": the bytes onto the clipboard in the format of the code page (ANSI as plain
// text; OEM as OEM text; KOI8-R converted to 866 as OEM text), then into the document as
// InsertFromCharacterMap does. False for an empty pick: the dialog then stays open.
bool CopyFromCharacterMap(BytesView picked);

// Command 11: the map dialog, modal, owned by the main window.
void CharacterMapCommand(uint16_t command);
// The Win32 dialog (app/win32/char_map_dialog_win32.cpp), owned by `owner`; Win32Shell runs it.
void RunCharacterMapBox(void* owner);

// Command 39: the date in the user's short format and a blank in place of the selection, then
// the time of the same moment at the caret; two undo steps. A part the platform cannot format
// inserts nothing (the date's blank goes with it).
void InsertDateTime();
void DateTimeCommand(uint16_t command);
