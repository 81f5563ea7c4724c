#include "engine/files/file_form.h"

#include "engine/codepages/utf8.h"
#include "engine/files/code_page_guess.h"

namespace {

// Whether the bytes (fewer than a whole sequence) can begin a valid UTF-8 sequence.
bool BeginsASequence(BytesView tail) {
  const uint8_t lead = uint8_t(tail[0]);
  const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (length == 0 || tail.size() >= length) return false;
  for (size_t k = 1; k < tail.size(); ++k)
    if ((uint8_t(tail[k]) & 0xC0) != 0x80) return false;
  // The second byte alone already rules out overlong forms, surrogates and too large values.
  if (tail.size() >= 2) {
    const uint8_t second = uint8_t(tail[1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
      return false;
  }
  return true;
}

}  // namespace

FileForm DetectFileForm(BytesView start) {
  const auto starts = [&](BytesView mark) { return start.substr(0, mark.size()) == mark; };
  if (starts("\xEF\xBB\xBF")) return FileForm::Utf8WithMark;
  if (starts("\xFF\xFE")) return FileForm::Utf16LE;
  if (starts("\xFE\xFF")) return FileForm::Utf16BE;
  const BytesView sample = start.substr(0, CodePageSampleSize);
  bool several = false;
  for (size_t at = 0; at < sample.size();) {
    if (uint8_t(sample[at]) < 0x80) {
      ++at;
      continue;
    }
    const size_t from = at;
    if (NextUtf8CodePoint(sample, &at) == 0xFFFD && !(at - from == 3 && sample.substr(from, 3) == "\xEF\xBF\xBD")) {
      // Malformed, or cut by the end of the sample.
      if (!BeginsASequence(sample.substr(from))) return FileForm::CodePage;
      break;
    }
    several = true;
  }
  return several ? FileForm::Utf8 : FileForm::CodePage;
}

const char* FileFormName(FileForm form) {
  switch (form) {
    case FileForm::Utf8:
      return "UTF-8";
    case FileForm::Utf8WithMark:
      return "UTF-8 (BOM)";
    case FileForm::Utf16LE:
      return "UTF-16LE";
    case FileForm::Utf16BE:
      return "UTF-16BE";
    case FileForm::CodePage:
      break;
  }
  return "";
}
