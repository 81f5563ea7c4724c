/*
 * Runs the conversion dialog from stored list positions to converted text. ConvertDialogCommand
 * opens it with positions that StoredPage has checked, and a confirmed choice goes to
 * ApplyConvertDialogChoice, which saves it and hands the work to TransformBlock.
 */
#include "editor/convert/convert_dialog.h"

#include "editor/convert/frames.h"
#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "engine/codepages/code_page_tables.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

constexpr uint16_t ConvertDialogCommandNumber = 27;

bool IsListPosition(int position) { return position >= 0 && position < ConvertListCount; }

// Each side falls back separately, so one bad value does not reset the other list.
int StoredPage(const IntSetting& setting) {
  int page = ReadSettingInt(setting);
  return IsListPosition(page) ? page : setting.Default;
}

}  // namespace

ConvertDialogParams ConvertDialogStartParams() { return {StoredPage(Setting::CP1), StoredPage(Setting::CP2)}; }

bool ConvertDialogChoiceValid(const ConvertDialogParams& params) {
  return IsListPosition(params.Source) && IsListPosition(params.Target);
}

void ApplyConvertDialogChoice(const ConvertDialogParams& params) {
  // Keeps a -1 from being stored or used as an index into the tables below.
  if (!ConvertDialogChoiceValid(params)) return;
  // Saved before converting, so the choice is remembered even when the conversion then changes
  // nothing.
  WriteSettingInt(Setting::CP1.Name, params.Source);
  WriteSettingInt(Setting::CP2.Name, params.Target);
  if (params.Source == ConvertListUtf8 || params.Target == ConvertListUtf8) {
    if (params.Source == params.Target) return;  // UTF-8 to UTF-8: nothing to do
    // UTF-8's position is no code page, so a marker takes its place and the other side passes its
    // plain page number.
    if (params.Source == ConvertListUtf8)
      TransformBlock(ConvertDialogCommandNumber, FromUtf8Table, params.Target);
    else
      TransformBlock(ConvertDialogCommandNumber, params.Source, IntoUtf8Step);
    return;
  }
  TransformBlock(ConvertDialogCommandNumber, IntoOemTable[params.Source], OutOfOemTable[params.Target]);
}

void ConvertDialogCommand(uint16_t) {
  EditControl* edit = Editor.EditWindow;
  Shell* shell = Editor.ShellServices;
  if (!edit || !shell) return;
  ConvertDialogParams params = ConvertDialogStartParams();
  edit->HideSelection(false);
  if (shell->RunConvertDialog(params)) ApplyConvertDialogChoice(params);
  edit->HideSelection(true);
}
