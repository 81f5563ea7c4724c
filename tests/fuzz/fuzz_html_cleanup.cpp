// libFuzzer target: the HTML cleanup (and the escape and line-break cleanups beside it). A "<"
// without a ">", entities in any case and zero bytes must give a result without a crash; the
// result is never longer than the source, and without links it holds a "<" only where an
// escaped one was decoded (the bytes "LT;" in any case are never made by the cleanup); the
// one-scan cleanup equals the pass-by-pass one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/convert/cleanups.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesView text(reinterpret_cast<const char*>(data), size);
  Bytes plain = StripHtml(text, false);
  Bytes folded(text);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  const bool escaped = folded.find("LT;") != Bytes::npos;
  if (plain.size() > text.size() || (!escaped && plain.find('<') != Bytes::npos)) std::abort();
  Bytes linked = StripHtml(text, true);
  if (linked.size() > text.size()) std::abort();
  // The one-scan cleanup must give the result of the replacements applied pass by pass.
  if (plain != StripHtmlByPasses(text, false) || linked != StripHtmlByPasses(text, true)) std::abort();
  if (DecodeEscapes(text).size() > text.size()) std::abort();
  Bytes completed = CompleteLineBreaks(text);
  for (size_t i = 0; i < completed.size(); ++i)
    if (completed[i] == '\r' && (i + 1 == completed.size() || completed[i + 1] != '\n')) std::abort();
  return 0;
}
