// What the text control's host decides in front of the control, on Editor.EditWindow: which undo
// snapshot a key takes before the control changes the text, how a selection shrinks so that
// its final line break survives, and which byte a typed character becomes in the document's
// code page. The platform's window procedure decodes a message, calls one of these, and then
// either hands the message on to the control or answers it itself.
#pragma once

#include <cstdint>
#include <string_view>

// The keys whose key-down the host looks at; every other key goes to the control unchanged.
enum class EditKey : uint8_t { Backspace, Enter, Control, Insert, Delete, Other };

// A key went down. True: the filter has handled it and the control must not see it (nor the
// character the key makes). False: the control gets the key.
bool FilterKeyDown(EditKey key, bool ctrlHeld);

// A character arrived (a byte of the ANSI code page, as the platform delivers typing).
struct TypedCharOutcome {
  bool Consumed = false;  // the filter has put it in itself, or refused it; the control gets nothing
  uint8_t Char = 0;       // otherwise: the character the control gets instead
};
TypedCharOutcome FilterTypedChar(uint32_t ch);

// Tab, 32 to 126 and 128 to 255: the characters that type into the text.
bool IsTypingCharacter(uint32_t ch);
// A typed Windows-1251 byte as the document's byte in a mode: through DOS 866 for OEM, and on to
// KOI8-R for KOI8-R; bytes below 128 never change.
uint8_t TypedByteInMode(uint8_t mode, uint8_t ch);

// A key was released, or a click in the text has been handled: the caret's place in the status
// bar.
void CaretMayHaveMoved();
// The input language changed: shown in the status bar; the control is not told, so the font and
// character set of the text stay as they are.
void InputLanguageChanged();

// Files were dropped on the text; firstName is the first of them ("" when none could be read).
// True: the drop is handled (the save question, then the first file opened); further files
// are ignored. False: the drop goes to the control.
bool FilesDropped(std::string_view firstName);

// The system-wide hot key with its modifiers and key (the platform's numbers): Ctrl+Space runs
// the block; Alt+Space does nothing.
constexpr uint32_t HotKeyControl = 0x0002;  // MOD_CONTROL
constexpr uint32_t HotKeySpace = 0x20;      // VK_SPACE
void HotKeyPressed(uint32_t modifiers, uint32_t key);

// The control is about to take dropped data: the whole text is recorded for undo first.
void DroppedDataAccepted();
