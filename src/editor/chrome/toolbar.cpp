/*
 * Supplies the toolbar's buttons, texts, greyed images and enabled states as plain values for the
 * platform side to show. The tables tie commands to image numbers, and the texts come from the
 * menu entries, so those must be filled before a tooltip is asked for. For the idle refresh,
 * TakeToolbarSnapshot reads the editor, the edit control and the clipboard once, and
 * IdleButtonStates derives the states from that copy alone.
 */
#include "editor/chrome/toolbar.h"

#include <algorithm>

#include "editor/chrome/menus.h"
#include "editor/state/state.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

std::string ProgramBitmapPath(std::string_view programFilePath, int index) {
  if (index < 0 || index > 1) return {};
  size_t slash = programFilePath.rfind('\\');
  // Keeps the backslash itself; a path without one leaves just the bitmap's file name.
  std::string path(slash == std::string_view::npos ? std::string_view() : programFilePath.substr(0, slash + 1));
  return path + ProgramBitmapNames[index];
}

const std::array<ToolbarButton, DefaultToolbarButtonCount> DefaultToolbarButtons = {{
    {7, 6},
    {8, 7},
    {9, 8},
    {0, 0},
    {1, 0},
    {2, 1},
    {3, 2},
    {0, 0},
    {4, 3},
}};

bool NeedsDefaultButtons(const std::vector<ToolbarButton>& restored) {
  // all_of is true for an empty list, which covers a layout that restored nothing.
  return std::all_of(restored.begin(), restored.end(), [](const ToolbarButton& b) { return b.Separator(); });
}

namespace {

struct CatalogueEntry {
  uint16_t Command;
  uint8_t Image;
};

// Images 0 to 14 are the standard ones, 15 to 22 the editor's own strip.
constexpr CatalogueEntry Catalogue[ToolbarCatalogueSize] = {
    {1, 0},   {2, 1},   {3, 2},   {4, 3},   {38, 7},  {6, 5},   {7, 6},   {8, 7},   {9, 8},   {10, 9},  {11, 10},
    {12, 11}, {13, 12}, {14, 13}, {15, 14}, {29, 15}, {30, 16}, {31, 17}, {19, 18}, {20, 19}, {21, 20}, {22, 21},
    {23, 10}, {24, 10}, {25, 10}, {26, 8},  {37, 10}, {32, 22}, {33, 22}, {34, 22}, {35, 22}, {36, 22},
};
// A position in the table above, not a command: entry 24 holds command 25. Inserting an entry
// before it means changing this number as well.
constexpr int WordWrapCatalogueIndex = 24;

constexpr uint16_t PasteCommand = 3, DeleteCommand = 6, CutCommand = 1, CopyCommand = 2, SaveCommand = 9,
                   UndoCommand = 4, WordWrapCommand = 25;

}  // namespace

bool ToolbarCatalogueButton(int index, ToolbarButton* button) {
  if (index < 0 || index >= ToolbarCatalogueSize) return false;
  *button = {Catalogue[index].Command, Catalogue[index].Image, index == WordWrapCatalogueIndex};
  return true;
}

std::string ToolbarButtonText(uint16_t command, size_t capacity) {
  // Capacity 0 had to be handled first, as capacity - 1 would wrap and cut nothing.
  if (capacity == 0) return {};
  std::string text(MenuText(command).substr(0, capacity - 1));
  // A tooltip or a list line draws the tab before a key hint as a box.
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

std::string ToolbarTipText(uint16_t command, size_t capacity) {
  if (capacity == 0) return {};
  std::string text;
  const std::string_view menu = MenuText(command);
  for (size_t i = 0; i < menu.size(); ++i) {
    // Skips the marker and takes the next character as it is, so "&&" leaves one "&"; a lone "&"
    // at the end is dropped. "&Copy\tCtrl+C" becomes "Copy Ctrl+C".
    if (menu[i] == '&' && ++i == menu.size()) break;
    text += menu[i] == '\t' ? ' ' : menu[i];
  }
  // Cut after the markers are gone, so that they use up none of the capacity.
  if (text.size() > capacity - 1) text.resize(capacity - 1);
  return text;
}

std::vector<uint32_t> GreyedToolbarImage(const std::vector<uint32_t>& pixels, int width, int height,
                                         uint32_t shadow, uint32_t highlight) {
  const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  // The light parts of a picture (white paper, a pale glint) are left out, as the system leaves
  // them out: the shape is what is drawn dark against the button.
  auto inShape = [&](int x, int y) {
    uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    if (p & ToolbarClearPixel) return false;
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // A brightness test in whole numbers: the weights add up to 1000, so a grey of 191 still
    // belongs to the shape and a grey of 192 counts as light.
    return r * 299 + g * 587 + b * 114 < 192 * 1000;
  };
  std::vector<uint32_t> out(count, ToolbarClearPixel);
  // Must come before the loops, because inShape reads pixels without a bounds check.
  if (pixels.size() < count) return out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The shape wins over the highlight: a single dark pixel at (2, 2) gives shadow there and
      // highlight at (3, 3).
      uint32_t& p = out[size_t(y) * size_t(width) + size_t(x)];
      if (inShape(x, y))
        p = shadow;
      else if (x > 0 && y > 0 && inShape(x - 1, y - 1))
        p = highlight;
    }
  return out;
}

ToolbarSnapshot TakeToolbarSnapshot() {
  ToolbarSnapshot snapshot;
  // Without an edit control the defaults stand: an empty selection and nothing to undo.
  if (EditControl* edit = Editor.EditWindow) {
    snapshot.SelectionEmpty = edit->SelectionType() == 0;
    snapshot.CanUndo = edit->CanUndo();
  }
  snapshot.DocumentChanged = DocumentChanged();
  snapshot.UndoStoreEmpty = Editor.UndoStore.empty();
  snapshot.MultiLevelUndo = Editor.MultiLevelUndo;
  snapshot.ClipboardHasText = Editor.ShellServices && Editor.ShellServices->ClipboardHasText();
  snapshot.WordWrapOn = Editor.WordWrap == WordWrapAtEdge;
  return snapshot;
}

std::array<ToolbarButtonState, IdleButtonCount> IdleButtonStates(const ToolbarSnapshot& s) {
  const bool selection = !s.SelectionEmpty;
  // With multi-level undo the editor's own store decides, otherwise the edit control's undo.
  const bool undo = s.MultiLevelUndo ? !s.UndoStoreEmpty : s.CanUndo;
  return {{
      {PasteCommand, s.ClipboardHasText, false},
      {DeleteCommand, selection, false},
      {CutCommand, selection, false},
      {CopyCommand, selection, false},
      {SaveCommand, s.DocumentChanged, false},
      {UndoCommand, undo, false},
      {WordWrapCommand, true, s.WordWrapOn},
  }};
}

void CustomizeToolbarCommand(uint16_t) {
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  if (!Editor.ToolbarWindow) shell->CreateToolbar();
  shell->LayOutMainWindowAgain();
  // Asked again because CreateToolbar may have left no window to customize.
  if (Editor.ToolbarWindow) shell->OpenToolbarCustomizeDialog();
}
