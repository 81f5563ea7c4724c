#include "editor/commands/commands.h"

#include <algorithm>
#include <iterator>

#include "editor/calc/evaluate_selection.h"
#include "editor/chrome/options_dialog.h"
#include "editor/chrome/toolbar.h"
#include "editor/commands/clipboard.h"
#include "editor/commands/dispatcher_ops.h"
#include "editor/commands/edit_host.h"
#include "editor/convert/convert_dialog.h"
#include "editor/convert/frames.h"
#include "editor/files/document.h"
#include "editor/files/file_forms.h"
#include "editor/print/printing.h"
#include "editor/search/find.h"
#include "editor/state/state.h"
#include "editor/tools/byte_edit.h"
#include "editor/tools/char_map.h"
#include "editor/tools/run_block.h"
#include "editor/tools/script_change.h"
#include "editor/undo/undo.h"
#include "editor/view/code_page_mode.h"
#include "editor/view/colors.h"
#include "editor/view/font_dialog.h"
#include "editor/view/status_bar.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

// Popups of the menu bar, in bar order.
enum : int8_t {
  NoPopup = -1,
  FilePopup = 0,
  EditPopup = 1,
  AlignPopup = 2,
  OtherPopup = 3,
  SearchPopup = 4,
  CodePagePopup = 5,
  FontPopup = 6,  // its "Colour" submenu counts as this popup
  HelpPopup = 7,
};

using enum EnableRule;

void EvaluateSelectionCommand(uint16_t) { EvaluateSelection(); }

// Sorted by number, so that a lookup is a binary search. Operations that other parts of the
// editor supply are bound here as they are built; until then the number does nothing.
constexpr CommandRow Table[] = {
    {1, CutCommand, EditPopup, SelectionNotEmpty},
    {2, CopyCommand, EditPopup, SelectionNotEmpty},
    {3, PasteCommand, EditPopup, ClipboardHasText},
    {4, UndoCommand, EditPopup, UndoAvailable},  // Undo
    {6, DeleteCommand, EditPopup, SelectionNotEmpty},
    {7, NewCommand, FilePopup, Always},
    {8, OpenCommand, FilePopup, Always},
    {9, SaveCommand, FilePopup, Modified},
    {10, PreviewDocument, OtherPopup, Always},    // Print preview
    {11, CharacterMapCommand, OtherPopup, Always},
    {12, ShowHelpIndex, HelpPopup, Always},
    {13, FindReplaceCommand, SearchPopup, Always},        // Find
    {14, FindReplaceCommand, SearchPopup, Always},        // Replace
    {15, PrintDocument, OtherPopup, Always},              // Print
    {16, CodePageModeCommand, CodePagePopup, Always},     // Mode ANSI
    {17, CodePageModeCommand, CodePagePopup, Always},     // Mode OEM
    {18, CodePageModeCommand, CodePagePopup, Always},     // Mode KOI8-R
    {19, BlockConversionCommand, AlignPopup, Always},     // Justify
    {20, BlockConversionCommand, AlignPopup, Always},     // Centre
    {21, BlockConversionCommand, AlignPopup, Always},     // Left
    {22, BlockConversionCommand, AlignPopup, Always},     // Right
    {23, CountPagesAndAskNumbering, OtherPopup, Always},  // Page numbering
    {24, PageSetup, OtherPopup, Always},           // Page setup
    {25, WordWrapCommand, EditPopup, Always},
    {26, SaveAsCommand, FilePopup, Always},
    {27, ConvertDialogCommand, CodePagePopup, Always},    // From-to conversion dialog
    {28, FindAgainCommand, SearchPopup, Always},
    {29, BlockConversionCommand, CodePagePopup, Always},  // -> ANSI
    {30, BlockConversionCommand, CodePagePopup, Always},  // -> OEM
    {31, BlockConversionCommand, CodePagePopup, Always},  // -> KOI8
    {32, BlockConversionCommand, CodePagePopup, Always},  // For mail
    {33, BlockConversionCommand, CodePagePopup, Always},  // Translit of letters
    {34, BlockConversionCommand, CodePagePopup, Always},  // RTF -> ANSI
    {35, BlockConversionCommand, CodePagePopup, Always},  // =XX and \'xx codes
    {36, BlockConversionCommand, CodePagePopup, Always},  // Lone carriage returns
    {37, RunOptionsDialog, OtherPopup, Always},           // Options
    {38, InsertFileCommand, FilePopup, Always},
    {39, DateTimeCommand, OtherPopup, Always},
    {40, FontDialogCommand, FontPopup, Always},           // Font ANSI
    {41, FontDialogCommand, FontPopup, Always},           // Font OEM
    {42, FontDialogCommand, FontPopup, Always},           // Font KOI8-R
    {43, EditFileBytes, OtherPopup, Always},             // Byte editor
    {44, ExitEditor, FilePopup, Always},
    {45, CustomizeToolbarCommand, OtherPopup, Always},  // Customize toolbar
    {46, ColorCommand, FontPopup, Always},  // Background colour
    {47, ColorCommand, FontPopup, Always},  // Text colour
    {48, SelectAllText, EditPopup, Always},
    {49, FontSizeCommand, FontPopup, Always},  // Font larger
    {50, FontSizeCommand, FontPopup, Always},  // Font smaller
    {51, ShowAboutBox, HelpPopup, Always},
    {52, ColorCommand, FontPopup, Always},          // HTML colour
    {53, HighlightHtmlCommand, FontPopup, Always},  // Highlight HTML tags
    {100, TwoKeyCodePageCommand, NoPopup, Always},  // Two-key code page, k = 0
    {101, TwoKeyCodePageCommand, NoPopup, Always},  // k = 1
    {102, TwoKeyCodePageCommand, NoPopup, Always},  // k = 2
    {200, ConsumeKey, NoPopup, Always},
    {201, ConsumeKey, NoPopup, Always},
    {202, ConsumeKey, NoPopup, Always},
    {203, ConsumeKey, NoPopup, Always},
    {204, ConsumeKey, NoPopup, Always},
    {205, ConsumeKey, NoPopup, Always},
    {206, ConsumeKey, NoPopup, Always},
    {207, ConsumeKey, NoPopup, Always},
    {501, SelectionConversionCommand, CodePagePopup, Always},  // Upper case
    {502, SelectionConversionCommand, CodePagePopup, Always},  // Lower case
    {503, SelectionConversionCommand, CodePagePopup, Always},  // Invert case
    {504, SelectionConversionCommand, CodePagePopup, Always},  // English -> Russian layout
    {505, SelectionConversionCommand, CodePagePopup, Always},  // Russian -> English
    {506, SelectionConversionCommand, CodePagePopup, Always},  // Russian <-> English
    {507, SelectionConversionCommand, CodePagePopup, Always},  // English -> Ukrainian
    {508, SelectionConversionCommand, CodePagePopup, Always},  // KOI8 -> ANSI
    {509, SelectionConversionCommand, CodePagePopup, Always},  // Title case
    {510, SelectionConversionCommand, CodePagePopup, Always},  // Multi-replace
    {511, SelectionConversionCommand, CodePagePopup, Always},  // Reverse multi-replace
    {512, SelectionConversionCommand, CodePagePopup, Always},  // Strip HTML tags
    {513, SelectionConversionCommand, CodePagePopup, Always},  // Strip HTML tags, keep links
    {514, SelectionConversionCommand, CodePagePopup, Always},  // Russian <-> Ukrainian
    {515, SelectionConversionCommand, CodePagePopup, Always},  // Ukrainian i -> English i
    {516, SelectionConversionCommand, CodePagePopup, Always},  // To translit
    {517, SelectionConversionCommand, CodePagePopup, Always},  // From translit
    {518, SelectionConversionCommand, CodePagePopup, Always},  // Strip HTML tags, the text a reader sees
    {551, CopyToPrivateBuffer, EditPopup, Always},
    {552, CopyToPrivateBuffer, EditPopup, Always},
    {553, CopyToPrivateBuffer, EditPopup, Always},
    {554, CopyToPrivateBuffer, EditPopup, Always},
    {555, CopyToPrivateBuffer, EditPopup, Always},
    {561, PasteFromPrivateBuffer, EditPopup, Always},
    {562, PasteFromPrivateBuffer, EditPopup, Always},
    {563, PasteFromPrivateBuffer, EditPopup, Always},
    {564, PasteFromPrivateBuffer, EditPopup, Always},
    {565, PasteFromPrivateBuffer, EditPopup, Always},
    {570, EvaluateSelectionCommand, EditPopup, Always},
    {571, RunAssociationCommand, EditPopup, Always},
    {572, RunBlockCommand, EditPopup, Always},
    {573, ScriptChangeCommand, EditPopup, Always},  // Script change of the block
    {574, ScriptChangeCommand, NoPopup, Always},   // The same as 573
    {603, ToggleRussianLayout, NoPopup, Always},
    {604, ToggleUkrainianLayout, NoPopup, Always},
    {605, InsertStandardInput, NoPopup, Always},
    {610, FileFormCommand, CodePagePopup, Always},  // The file: the page's own bytes
    {611, FileFormCommand, CodePagePopup, Always},  // UTF-8
    {612, FileFormCommand, CodePagePopup, Always},  // UTF-8 with its mark
    {729, SaveWithBackupCommand, FilePopup, Always},
    {900, RecentFileCommand, FilePopup, Always},  // Recent files 0 to 9
    {901, RecentFileCommand, FilePopup, Always},
    {902, RecentFileCommand, FilePopup, Always},
    {903, RecentFileCommand, FilePopup, Always},
    {904, RecentFileCommand, FilePopup, Always},
    {905, RecentFileCommand, FilePopup, Always},
    {906, RecentFileCommand, FilePopup, Always},
    {907, RecentFileCommand, FilePopup, Always},
    {908, RecentFileCommand, FilePopup, Always},
    {909, RecentFileCommand, FilePopup, Always},
};

constexpr bool SortedAndUnique() {
  for (size_t i = 1; i < std::size(Table); ++i)
    if (Table[i - 1].Number >= Table[i].Number) return false;
  return true;
}
static_assert(SortedAndUnique(), "the command table must be sorted by number, each number once");

}  // namespace

const CommandRow* CommandTableBegin() { return std::begin(Table); }
const CommandRow* CommandTableEnd() { return std::end(Table); }

const CommandRow* FindCommand(uint16_t number) {
  const CommandRow* row = std::lower_bound(std::begin(Table), std::end(Table), number,
                                           [](const CommandRow& r, uint16_t n) { return r.Number < n; });
  return row != std::end(Table) && row->Number == number ? row : nullptr;
}

bool RunCommand(uint16_t number) {
  const CommandRow* row = FindCommand(number);
  if (!row || !row->Operation) return false;
  row->Operation(number);
  // A command from a menu, a key or the toolbar may move the caret without a key being released
  // in the text, which is what refreshes it otherwise.
  ShowCaretPositionInStatus();
  return true;
}

EnableSnapshot TakeEnableSnapshot() {
  EnableSnapshot snapshot;
  if (EditControl* edit = Editor.EditWindow) {
    snapshot.SelectionEmpty = edit->SelectionType() == 0;
    snapshot.CanUndo = edit->CanUndo();
    snapshot.Modified = edit->GetModify();
  }
  snapshot.UndoStoreEmpty = Editor.UndoStore.empty();
  snapshot.MultiLevelUndo = Editor.MultiLevelUndo;
  snapshot.ClipboardHasText = Editor.ShellServices && Editor.ShellServices->ClipboardHasText();
  return snapshot;
}

bool CommandEnabled(uint16_t number, const EnableSnapshot& snapshot) {
  const CommandRow* row = FindCommand(number);
  switch (row ? row->Enable : Always) {
    case Always:
      return true;
    case UndoAvailable:
      return snapshot.MultiLevelUndo ? !snapshot.UndoStoreEmpty : snapshot.CanUndo;
    case ClipboardHasText:
      return snapshot.ClipboardHasText;
    case Modified:
      return snapshot.Modified;
    case SelectionNotEmpty:
      return !snapshot.SelectionEmpty;
  }
  return true;
}

bool PopupHasEnablingRule(int position, bool systemMenu) {
  return !systemMenu && (position == FilePopup || position == EditPopup);
}
