// The short operations carried out by the dispatcher itself. Each takes the command number it
// was run for, as every operation of the command table does.
#pragma once

#include <cstdint>

// 44: asks the main window to close; the closing asks to save first.
void ExitEditor(uint16_t command);
// 48: selects the whole text.
void SelectAllText(uint16_t command);

// 551-555: private buffer (command - 550) becomes the selected text; empty with nothing selected.
void CopyToPrivateBuffer(uint16_t command);
// 561-565: replaces the selection with private buffer (command - 560), bytes as they were
// copied, as one undo step; UntrackedChanges becomes true as well.
void PasteFromPrivateBuffer(uint16_t command);

// 603: English / Russian keyboard layout; 604: English / Ukrainian.
void ToggleRussianLayout(uint16_t command);
void ToggleUkrainianLayout(uint16_t command);

// 605: reads the standard input up to the character 26 and puts it in place of the selection.
// A read error inserts nothing.
void InsertStandardInput(uint16_t command);

// 12: the help viewer at the help file's index; 51: the About box.
void ShowHelpIndex(uint16_t command);
void ShowAboutBox(uint16_t command);

// 200-207: keys that are taken so that the text control never sees them; nothing happens.
void ConsumeKey(uint16_t command);
