// The section headings of the help, as the help window lists them.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

// The headings of the sections file: one a line (CR LF or LF), empty lines left out.
std::vector<std::string> HelpSectionTitles(BytesView file);
