#include "editor/tools/char_map.h"

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "editor/text/edit_ops.h"
#include "editor/undo/undo.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

// One undo step, then the bytes in place of the selection.
void InsertAsOneStep(BytesView bytes) {
  if (!Editor.EditWindow || bytes.empty()) return;
  ReplaceSelectionAsOneStep(bytes);
}

}  // namespace

Bytes CharacterMapText() {
  Bytes map;
  map.reserve(236);
  for (int byte = 32; byte <= 255; ++byte) {
    if (byte % 32 == 0 && byte >= 64) map.append("\r\n");
    map.push_back(char(byte));
  }
  return map;
}

void PrepareCharacterMap(EditControl& map, ColorRef windowColor) {
  CharFormat format;
  if (Editor.EditWindow) format = Editor.EditWindow->GetCharFormat(SCF_SELECTION);
  format.Mask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC;
  map.SetCodePage(Editor.CodePageMode);
  map.SetCharFormat(SCF_ALL, format);
  map.SetBkgndColor(ShownBackgroundColor(windowColor));
  map.SetText(CharacterMapText());
}

void InsertFromCharacterMap(BytesView picked) { InsertAsOneStep(picked); }

bool CopyFromCharacterMap(BytesView picked) {
  if (picked.empty()) return false;
  if (Shell* shell = Editor.ShellServices) {
    Bytes clip(picked);
    uint32_t format = CF_TEXT;
    if (Editor.CodePageMode == CodePageOem) format = CF_OEMTEXT;
    if (Editor.CodePageMode == CodePageKoi8) {
      ApplyTable(clip, Koi8ToOemNumber);
      format = CF_OEMTEXT;
    }
    // A clipboard that cannot be opened does not keep the characters out of the document.
    shell->PutClipboardText(format, clip);
  }
  InsertAsOneStep(picked);
  return true;
}

void CharacterMapCommand(uint16_t) {
  if (Editor.ShellServices && Editor.EditWindow) Editor.ShellServices->RunCharacterMap();
}

void InsertDateTime() {
  Shell* shell = Editor.ShellServices;
  if (!shell || !Editor.EditWindow) return;
  std::string date, time;
  shell->FormatLocalDateTime(&date, &time);
  // Date and time go in together, so that one Undo takes both back.
  InsertAsOneStep(date.empty() ? time : date + " " + time);
}

void DateTimeCommand(uint16_t) { InsertDateTime(); }
