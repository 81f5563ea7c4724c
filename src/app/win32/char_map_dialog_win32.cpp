// The character map's procedure: the map control behind the text-control contract, so that it
// shows its bytes in the document's code page; Insert and Copy hand its selection to
// editor/tools/char_map.cpp.
#include <windows.h>

#include <memory>

#include "editor/tools/char_map.h"
#include "platform/win32/rich_edit_control.h"
#include "resources/char_map_dialog_ids.h"

namespace {

static_assert(CharacterMapResource == IDD_CHARACTER_MAP, "the template and the code name the same dialog");

// The dialog's own state: the contract object over its map control, made when it opens.
struct MapDialog {
  std::unique_ptr<RichEditControl> Map;
};

INT_PTR CALLBACK CharacterMapProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<MapDialog*>(lParam);
      ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      state->Map = std::make_unique<RichEditControl>(::GetDlgItem(dialog, IDC_MAP_TEXT));
      PrepareCharacterMap(*state->Map, ColorRef(::GetSysColor(COLOR_WINDOW)));
      // The focus is given here: the dialog's own focusing would select the whole map.
      ::SetFocus(state->Map->Window());
      state->Map->SetSel(0, 0);
      return FALSE;
    }
    case WM_COMMAND: {
      auto* state = reinterpret_cast<MapDialog*>(::GetWindowLongPtrA(dialog, DWLP_USER));
      if (!state || !state->Map) break;
      switch (LOWORD(wParam)) {
        case IDC_MAP_INSERT:
          InsertFromCharacterMap(state->Map->GetSelText());
          ::SetFocus(state->Map->Window());
          return TRUE;
        case IDC_MAP_COPY:
          if (CopyFromCharacterMap(state->Map->GetSelText())) ::EndDialog(dialog, IDC_MAP_COPY);
          return TRUE;
        case IDC_MAP_CLOSE:
          ::EndDialog(dialog, IDC_MAP_CLOSE);
          return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

}  // namespace

void RunCharacterMapBox(void* owner) {
  MapDialog state;
  ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CHARACTER_MAP), static_cast<HWND>(owner),
                    CharacterMapProc, reinterpret_cast<LPARAM>(&state));
}
