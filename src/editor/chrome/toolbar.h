// The toolbar: its images, default buttons, the catalogue the customize dialog offers, and the
// button states refreshed when the editor is idle. What a button is and which state it takes
// is decided here, where tests reach it; the platform's toolbar (toolbar_win32.cpp) only shows
// the answers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The platform's fifteen standard images come first; the editor's own strip follows them.
inline constexpr int StandardImageCount = 15;
inline constexpr int FirstProgramImage = StandardImageCount;
// Images 0 to 7 of the bitmap files: ANSI, OEM, KOI8-R, justify, centre, left, right, and the
// one the conversions 32 to 36 share. All eight are declared: a strip declared shorter than
// the catalogue uses would leave the buttons of images 20 to 22 blank.
inline constexpr int ProgramImageCount = 8;

// Image sizes in pixels: small, and the size of the platform's large standard images.
inline constexpr int SmallImageSize = 16;
inline constexpr int LargeImageSize = 24;

// The two bitmap files beside the program file, by index: 0 small, 1 large.
inline constexpr const char* ProgramBitmapNames[2] = {"toolbar2.bmp", "largebar.bmp"};
// The program file's path cut after its last backslash, then the file name; an index other
// than 0 or 1 names no file (empty).
std::string ProgramBitmapPath(std::string_view programFilePath, int index);

// One button of the toolbar, or a separator (Command 0).
struct ToolbarButton {
  uint16_t Command = 0;
  int Image = 0;
  bool CheckButton = false;
  bool Separator() const { return Command == 0; }
  friend bool operator==(const ToolbarButton&, const ToolbarButton&) = default;
};

// Used when no stored layout gives any button: New, Open, Save, separator, Cut, Copy, Paste,
// separator, Undo; each with image command - 1.
inline constexpr int DefaultToolbarButtonCount = 9;
extern const std::array<ToolbarButton, DefaultToolbarButtonCount> DefaultToolbarButtons;

// Whether a toolbar restored from the stored layout needs the default buttons: it has no
// button but separators (or none at all).
bool NeedsDefaultButtons(const std::vector<ToolbarButton>& restored);

// What the customize dialog offers, by index 0 to 31 (index 24, word wrap, a check button).
inline constexpr int ToolbarCatalogueSize = 32;
// False for an index outside the catalogue: there are no more buttons.
bool ToolbarCatalogueButton(int index, ToolbarButton* button);
// The tooltip and customize text of a command: its menu text, at most capacity - 1 bytes so
// that the terminating zero fits, a tab before its key hint shown as a space.
std::string ToolbarButtonText(uint16_t command, size_t capacity);
// The tooltip of a command: the same text without the menu's "&" markers (a tooltip shows them
// as they are), "&&" as one "&".
std::string ToolbarTipText(uint16_t command, size_t capacity);

// A toolbar image greyed as the system draws a disabled button: its shape (every pixel neither
// clear nor light) in the shadow colour, and the highlight colour one pixel right of and below
// the shape where the shape itself is not; every other pixel clear. Pixels are 0xRRGGBB, row by
// row; ToolbarClearPixel is one the image does not cover.
inline constexpr uint32_t ToolbarClearPixel = 0xFF000000;
std::vector<uint32_t> GreyedToolbarImage(const std::vector<uint32_t>& pixels, int width, int height,
                                         uint32_t shadow, uint32_t highlight);

// What the idle refresh depends on.
struct ToolbarSnapshot {
  bool ClipboardHasText = false;
  bool SelectionEmpty = true;
  bool DocumentChanged = false;
  bool MultiLevelUndo = true;
  bool UndoStoreEmpty = true;
  bool CanUndo = false;
  bool WordWrapOn = false;  // WordWrap is 0: the text wraps at the window's edge
};
ToolbarSnapshot TakeToolbarSnapshot();

struct ToolbarButtonState {
  uint16_t Command = 0;
  bool Enabled = false;  // greyed otherwise: the indeterminate state without the enabled one
  bool Pressed = false;  // a check button held in
  friend bool operator==(const ToolbarButtonState&, const ToolbarButtonState&) = default;
};
// The states in the order they are set: Paste, Delete, Cut, Copy, Save, Undo, word wrap.
inline constexpr int IdleButtonCount = 7;
std::array<ToolbarButtonState, IdleButtonCount> IdleButtonStates(const ToolbarSnapshot& snapshot);

// Command 45: makes the toolbar for this run when it is hidden (the setting "TL" is left as it
// is), lays the window out again and opens the toolbar's own customize dialog.
void CustomizeToolbarCommand(uint16_t command);
