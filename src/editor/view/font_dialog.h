// The font dialog of a code page (commands 40 ANSI, 41 OEM, 42 KOI8-R; dialog resource 4): face,
// character set, size, bold and italic, with a sample that shows the choice at once. The dialog
// only shows FontDialogParams and hands the controls' state back; what it opens with, what a
// choice stores and what it applies are decided here, where tests reach them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/types.h"
#include "platform/edit_control.h"

// Dialog template and control ids (resources/font_dialog.rc).
inline constexpr int FontDialogResource = 4;
inline constexpr int FontSampleBox = 100;
inline constexpr int FontFaceList = 101;
inline constexpr int FontCharSetList = 102;
inline constexpr int FontSizeList = 103;
inline constexpr int FontBoldBox = 104;
inline constexpr int FontItalicBox = 105;

// The character-set list in its order, and the size list: entry n (from 0) is n + 1 points.
inline constexpr const char* FontCharSetNames[3] = {"RUSSIAN_CHARSET", "OEM_CHARSET", "DEFAULT_CHARSET"};
inline constexpr uint8_t FontCharSets[3] = {204, 255, 1};
inline constexpr int FontSizeCount = 20;

// The face picture, seven lines of DOS 866 joined by 13 10, 72 bytes in all.
extern const std::string FontSampleOem;

// The dialog's working values.
struct FontDialogParams {
  uint8_t CodePage = 0;   // 0 ANSI, 1 OEM, 2 KOI8-R
  int32_t Height = 200;   // twips
  uint32_t Effects = 0;   // 1 bold, 2 italic
  int32_t CharSet = 204;  // as stored; may name a set the list lacks
  std::string Face;       // at most 31 bytes; empty: a face of the modern family
  std::string Sample;     // the face picture in the code page's bytes
};

// What the controls hold when the user applies (or when the sample is redrawn).
struct FontDialogControls {
  std::string FaceText;    // the face list's text
  int SizeIndex = -1;      // -1: no selection
  int CharSetIndex = -1;   // -1: no selection
  bool Bold = false;
  bool Italic = false;
};

// The face list after its empty entry: the families the system enumerates, each once (names that
// differ only in the case of their Latin letters are one), in alphabetical order without regard to
// that case. The system names a family once per character set and style it has.
std::vector<std::string> FontFaceListEntries(std::vector<std::string> enumerated);

// The list positions for stored values: -1 when the list has no such entry.
int FontSizeIndexOfHeight(int32_t height);
int FontCharSetIndex(int32_t charSet);

// The settings of the code page ("Size", "Eff", "Set", "Font" with W, D or K), the sample shown in
// that code page's bytes (through 866 to 1251 or KOI8-R for the other two).
FontDialogParams FontDialogStartParams(uint8_t codePage);

// The values the controls stand for. A list without a selection keeps the stored value (a height
// the size commands took beyond 20 points, a character set the list does not name).
FontDialogParams FontDialogChoice(const FontDialogParams& stored, const FontDialogControls& controls);

// The character format of the sample: the choice's face, size, effects and character set, the
// modern family without a face; withColor adds the text colour "Cl" (the opening format).
CharFormat FontSampleFormat(const FontDialogParams& params, bool withColor);

// "Применить": stores face, character set, effects and height of the code page in this order,
// then applies the current mode's font (which need not be the one just edited).
void ApplyFontDialogChoice(const FontDialogParams& params);

// Commands 40, 41, 42: the dialog for code page command - 40; a dialog left any other way than
// by "Применить" stores nothing.
void FontDialogCommand(uint16_t command);

// The Win32 dialog (app/win32/font_dialog_win32.cpp), owned by `owner`; Win32Shell runs it. True with
// params holding the choice when the user applied it.
bool ShowFontDialog(void* owner, FontDialogParams& params);
