#include "editor/view/colors.h"

#include "engine/convert/html_tags.h"

#include <string>

#include "editor/state/settings.h"
#include "editor/state/state.h"
#include "platform/edit_control.h"
#include "platform/shell.h"

namespace {

constexpr uint16_t BackgroundCommand = 46;
constexpr uint16_t TextCommand = 47;
constexpr uint16_t HtmlCommand = 52;

// The chooser on the stored colour; true with a colour the user confirmed.
bool ChooseStoredColor(std::string_view name, int32_t defaultValue, ColorRef* chosen) {
  Shell* shell = Editor.ShellServices;
  if (!shell) return false;
  if (!shell->RunColorChooser(ColorRef(ReadSettingInt(name, defaultValue)), chosen)) return false;
  WriteSettingInt(name, int32_t(*chosen));
  return true;
}

CharFormat ColorOnly(ColorRef color) {
  CharFormat format;
  format.Mask = CFM_COLOR;
  format.Effects = 0;  // automatic colour off
  format.TextColor = color;
  return format;
}

}  // namespace

void ChooseTextColor() {
  ColorRef color = 0;
  if (!ChooseStoredColor(Setting::Cl.Name, Setting::Cl.Default, &color)) return;
  EditControl* edit = Editor.EditWindow;
  if (!edit) return;
  const bool modified = edit->GetModify();
  edit->SetCharFormat(SCF_ALL, ColorOnly(color));
  // A colour is not a change of the document.
  edit->SetModify(modified);
}

void ChooseBackgroundColor() {
  Shell* shell = Editor.ShellServices;
  if (!shell) return;
  ColorRef color = 0;
  if (!ChooseStoredColor(Setting::Bk, int32_t(shell->SystemWindowColor()), &color)) return;
  if (Editor.EditWindow) Editor.EditWindow->SetBkgndColor(color);
}

void ChooseHtmlColor() {
  ColorRef color = 0;
  if (ChooseStoredColor(Setting::HTML.Name, Setting::HTML.Default, &color)) HighlightHtmlTags();
}

void ColorCommand(uint16_t command) {
  if (command == TextCommand) ChooseTextColor();
  if (command == BackgroundCommand) ChooseBackgroundColor();
  if (command == HtmlCommand) ChooseHtmlColor();
}

void HighlightHtmlTags() {
  EditControl* edit = Editor.EditWindow;
  if (!edit) return;
  const int32_t n = edit->GetTextLength();
  if (n < 2) return;
  edit->SetRedraw(false);
  const bool modified = edit->GetModify();
  const int32_t top = edit->GetFirstVisibleLine();
  const CharRange selection = edit->ExGetSel();
  const std::string text = edit->GetTextRange({0, n});
  // Black whatever "Cl" holds, the tags in their colour.
  edit->ColourRanges(HtmlTagRanges(text), ColorRef(ReadSettingInt(Setting::HTML)), 0);
  edit->ExSetSel(selection);
  edit->SetModify(modified);
  // Selecting moved the view down at most; it goes back up to the line it showed.
  const int32_t now = edit->GetFirstVisibleLine();
  if (now > top) edit->LineScroll(top - now);
  edit->SetRedraw(true);
  edit->InvalidateAll();
}

void HighlightHtmlCommand(uint16_t) { HighlightHtmlTags(); }
