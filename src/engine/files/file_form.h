// The form of a file's bytes, besides the code page of its letters: the code page's own bytes,
// UTF-8 with or without its mark, or UTF-16 with its mark.
#pragma once

#include <cstdint>

#include "engine/types.h"

enum class FileForm : uint8_t { CodePage, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

// The form by the file's first bytes as they are on disk (zero bytes kept; the first
// CodePageSampleSize of them decide): a byte-order mark says UTF-8 or UTF-16; without one,
// UTF-8 when the sample is valid UTF-8 with at least one sequence of several bytes (one cut by
// the end of the sample counts as valid). Everything else, pure ASCII among it, is the code
// page's own bytes.
FileForm DetectFileForm(BytesView start);

// "UTF-8", "UTF-8 (BOM)", "UTF-16LE", "UTF-16BE"; empty for the code page's own bytes.
const char* FileFormName(FileForm form);
