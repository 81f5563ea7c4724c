// The document's file form: the commands that choose it, its marks in the menu and the status
// bar, and the question asked when a UTF-8 or UTF-16 file cannot be shown in its letters exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/files/file_form.h"

// Commands 610, 611, 612: the document's file becomes the page's own bytes, UTF-8, UTF-8 with
// its mark. The text stays as it is; the document is changed, for its next save writes other bytes.
void FileFormCommand(uint16_t command);

// The check mark on the menu item of Editor.DocumentForm (none for UTF-16) and the status bar.
void ShowFileFormMark();

// Why the file at path, of the form, cannot be opened in its letters (reading not exact), and the
// offer to open it as its bytes in the page guessed for them.
std::string FormProblemQuestion(std::string_view path, FileForm form, const FormReading& reading, uint8_t guess);
