/*
 * Turns the three file-form menu commands into a value in Editor.DocumentForm, and words the
 * question asked when a file cannot be shown exactly. One table drives both directions: a command
 * number indexes it to choose the form, and the same index gives back the menu item to check. The
 * text itself is not touched here.
 */
#include "editor/files/file_forms.h"


#include "editor/state/state.h"
#include "editor/view/status_bar.h"
#include "engine/codepages/unicode_text.h"
#include "engine/codepages/utf8.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

constexpr uint16_t FirstFormCommand = 610;
constexpr FileForm CommandForms[] = {FileForm::CodePage, FileForm::Utf8, FileForm::Utf8WithMark};

}  // namespace

void FileFormCommand(uint16_t command) {
  // A command below 610 gives a negative difference that becomes a huge size_t, so the single
  // upper-bound test rejects both sides. Command 611 gives index 1, Utf8.
  const size_t index = size_t(command - FirstFormCommand);
  // Choosing the form already in force must not mark the document as changed.
  if (index >= std::size(CommandForms) || CommandForms[index] == Editor.DocumentForm) return;
  Editor.DocumentForm = CommandForms[index];
  if (Editor.EditWindow) Editor.EditWindow->SetModify(true);
  ShowFileFormMark();
}

void ShowFileFormMark() {
  if (Shell* shell = Editor.ShellServices)
    for (size_t i = 0; i < std::size(CommandForms); ++i)
      shell->CheckMenuItem(uint16_t(FirstFormCommand + i), CommandForms[i] == Editor.DocumentForm);
  ShowCodePageInStatus();
}

std::string FormProblemQuestion(std::string_view path, FileForm form, const FormReading& reading, uint8_t guess) {
  std::string what;
  const char32_t c = reading.Problem;
  // U+FFFD is ambiguous: a decoder puts it in place of unreadable bytes, but a file may also hold
  // it as a real character, so the message names both.
  if (c == 0xFFFD) {
    what = "байты, которые не читаются как " + std::string(form == FileForm::Utf16LE || form == FileForm::Utf16BE ? "UTF-16" : "UTF-8") +
           " (или знак замены U+FFFD)";
  } else {
    std::string shown;
    // A combining mark is shown on a dotted circle, as the character tables show it.
    if (c >= 0x300 && c <= 0x36F) shown = "\xE2\x97\x8C";
    AppendUtf8(shown, c);
    // A character found in one of the three pages failed only because the rest of the text does
    // not fit that same page, which calls for a different explanation.
    bool inSomePage = false;
    for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8}) inSomePage = inSomePage || PageByteOf(page, c) >= 0;
    what = "символ «" + shown + "» (" + CodePointName(c) + ")" +
           (inSomePage ? ", которого нет в одной кодировке с остальным текстом"
                       : ", которого нет ни в 1251, ни в 866, ни в KOI8-R");
  }
  return std::string(path) + ":\rфайл в " + FileFormName(form) +
         ", но показать его буквами без потерь нельзя: в строке " + std::to_string(reading.ProblemLine) + " " + what +
         ".\rОткрыть файл как есть, его байтами в кодировке " + CodePageNames[guess < CodePageModeCount ? guess : 0] +
         "? Сохранение запишет те же байты.\r«Нет» — не открывать.";
}
