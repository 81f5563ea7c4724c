#include "engine/files/file_form.h"

#include <algorithm>
#include <vector>

#include "engine/codepages/unicode_tables.h"
#include "engine/codepages/unicode_text.h"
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

namespace {

constexpr char32_t Malformed = 0xFFFD;

// The characters of the file after its mark; a malformed sequence or a lone surrogate reads as
// U+FFFD (and a real U+FFFD as itself: it is in no page either).
std::vector<char32_t> Characters(BytesView file, FileForm form) {
  std::vector<char32_t> out;
  if (form == FileForm::Utf8 || form == FileForm::Utf8WithMark) {
    BytesView text = form == FileForm::Utf8WithMark ? file.substr(3) : file;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) out.push_back(NextUtf8CodePoint(text, &at));
    return out;
  }
  const BytesView text = file.substr(2);
  const bool little = form == FileForm::Utf16LE;
  auto unit = [&](size_t i) -> char32_t {
    const uint8_t a = uint8_t(text[i]), b = uint8_t(text[i + 1]);
    return little ? char32_t(a | b << 8) : char32_t(a << 8 | b);
  };
  out.reserve(text.size() / 2);
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < text.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = Malformed;
    }
    out.push_back(c);
  }
  if (text.size() % 2) out.push_back(Malformed);  // half a unit at the end
  return out;
}

}  // namespace

UnicodeForm UnicodeFormOf(FileForm form) {
  return form == FileForm::Utf16LE ? UnicodeForm::Utf16LE : form == FileForm::Utf16BE ? UnicodeForm::Utf16BE : UnicodeForm::Utf8;
}

namespace {

size_t MarkLength(FileForm form) {
  return form == FileForm::Utf8WithMark ? 3 : form == FileForm::Utf16LE || form == FileForm::Utf16BE ? 2 : 0;
}

}  // namespace

FormReading ReadFileForm(BytesView file, FileForm form) {
  FormReading reading;
  if (form == FileForm::CodePage) {
    reading.Exact = true;
    reading.Text.assign(file);
    return reading;
  }
  // The first page that holds every character, at the speed of a copy; only a file that none
  // holds is looked at character by character.
  const BytesView body = file.substr(std::min(MarkLength(form), file.size()));
  for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8}) {
    reading.Text.clear();
    const Decoded decoded = DecodeIntoPage(body, UnicodeFormOf(form), page, true, &reading.Text);
    if (decoded.Malformed) break;
    if (decoded.Stopped) continue;
    reading.Page = page;
    // What cannot come back the same is not exact.
    reading.Exact = WriteFileForm(reading.Text, reading.Page, form) == file;
    if (!reading.Exact) {
      reading.Problem = Malformed;
      reading.ProblemLine = 1;
    }
    return reading;
  }
  reading.Text.clear();
  const std::vector<char32_t> characters = Characters(file, form);
  // The first character that no page has, or where each has its page, the first 1251 lacks.
  const auto inNoPage = [&](char32_t c) {
    if (c == Malformed) return true;
    for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8})
      if (PageByteOf(page, c) >= 0) return false;
    return true;
  };
  size_t first = characters.size();
  for (size_t i = 0; i < characters.size() && first == characters.size(); ++i)
    if (inNoPage(characters[i])) first = i;
  for (size_t i = 0; i < characters.size() && first == characters.size(); ++i)
    if (PageByteOf(CodePageAnsi, characters[i]) < 0) first = i;
  if (first == characters.size()) first = 0;
  reading.Problem = characters.empty() ? Malformed : characters[first];
  reading.ProblemLine = 1;
  for (size_t i = 0; i < first; ++i) reading.ProblemLine += characters[i] == '\n';
  return reading;
}

Bytes WriteFileForm(BytesView text, uint8_t page, FileForm form) {
  Bytes out;
  switch (form) {
    case FileForm::CodePage:
      out.assign(text);
      return out;
    case FileForm::Utf8WithMark:
      out = "\xEF\xBB\xBF";
      [[fallthrough]];
    case FileForm::Utf8:
      out.reserve(out.size() + text.size() * 2);
      for (char c : text) AppendUtf8(out, ByteToUnicode(page, uint8_t(c)));
      return out;
    case FileForm::Utf16LE:
    case FileForm::Utf16BE: {
      const bool little = form == FileForm::Utf16LE;
      out = little ? "\xFF\xFE" : "\xFE\xFF";
      out.reserve(2 + text.size() * 2);
      for (char c : text) {
        const char16_t unit = ByteToUnicode(page, uint8_t(c));
        const char low = char(unit & 0xFF), high = char(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
      }
      return out;
    }
  }
  return out;
}
