// The text, background and HTML-tag colours (commands 47, 46, 52) and the highlighting of HTML
// tags (command 53). Colours are formatting of the text control only, never part of the document.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/types.h"

// Each command: the colour chooser opened on the setting ("Cl", "Bk", "HTML"); a chosen colour is
// stored and applied at once (to all text, to the background, or by highlighting the tags).
void ChooseTextColor();
void ChooseBackgroundColor();
void ChooseHtmlColor();
void ColorCommand(uint16_t command);

// Colours the whole text 0 and every tag in "HTML"; the selection, the modified flag and the
// view are kept. A text shorter than two bytes is left alone.
void HighlightHtmlTags();
void HighlightHtmlCommand(uint16_t command);
