// The from-to conversion dialog (command 27, dialog resource 8): two lists of the five code pages
// and UTF-8, source on the left and target on the right, and "=>" between them. The dialog itself only
// shows ConvertDialogParams and hands the user's choice back; what is opened with and what a
// choice does is decided here, where tests reach it.
#pragma once

#include <cstdint>

#include "engine/types.h"

// Dialog template and control ids (resources/convert_dialog.rc).
inline constexpr int ConvertDialogResource = 8;
inline constexpr int ConvertSourceList = 101;
inline constexpr int ConvertTargetList = 102;
inline constexpr int ConvertButton = 1;  // "=>"

// Both lists: the code pages 0 to 4 in order, then UTF-8.
inline constexpr int ConvertListUtf8 = CodePageCount;
inline constexpr int ConvertListCount = CodePageCount + 1;
inline constexpr const char* ConvertListNames[ConvertListCount] = {
    CodePageDisplayNames[0], CodePageDisplayNames[1], CodePageDisplayNames[2],
    CodePageDisplayNames[3], CodePageDisplayNames[4], "UTF-8"};

// The dialog's parameter object: list positions.
struct ConvertDialogParams {
  int Source = 0;
  int Target = 2;
};

// The positions the dialog opens with: settings "CP1" and "CP2"; a stored value that names no
// list position opens on that setting's default instead, so a list always has a selection.
ConvertDialogParams ConvertDialogStartParams();

// Whether a choice names a list position on both sides (a list without a selection answers -1).
bool ConvertDialogChoiceValid(const ConvertDialogParams& params);

// What "=>" does with a valid choice: stores both positions in "CP1" and "CP2" and converts the
// block through 866 from the source page to the target page. UTF-8 on one side: the block's
// bytes read as UTF-8 become the target page's, or the source page's become UTF-8; a block that
// is not UTF-8, or holds a character the target lacks, stays as it was and a box says where.
// The mode never changes.
void ApplyConvertDialogChoice(const ConvertDialogParams& params);

// Command 27: the selection stays visible while the dialog is open; a dialog closed any other
// way than by "=>" does nothing.
void ConvertDialogCommand(uint16_t command);

// The Win32 dialog (app/win32/convert_dialog_win32.cpp), owned by `owner`; Win32Shell runs it.
bool ShowConvertDialog(void* owner, ConvertDialogParams& params);
