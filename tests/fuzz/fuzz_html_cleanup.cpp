// libFuzzer target: the HTML cleanup (and the escape and line-break cleanups beside it). A "<"
// without a ">", entities in any case and zero bytes must give a result without a crash; the
// result is never longer than the source, and without links it holds no more "<" than the source
// holds, counting the escaped ones (the bytes "LT;" in any case); the one-scan cleanup equals the
// pass-by-pass one; and each cleanup made piece by piece, the pieces ending where HtmlPieceEnd
// allows (the first byte chooses the size of the window), gives what it gives on the whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/convert/cleanups.h"

namespace {

size_t Count(BytesView text, BytesView what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != BytesView::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

template <typename Clean>
void CheckPieces(BytesView text, size_t window, bool visible, const Clean& clean) {
  Bytes streamed;
  size_t start = 0, size = window;
  while (start < text.size()) {
    const BytesView pending = text.substr(start, size);
    const size_t cut = pending.size() == text.size() - start ? pending.size() : HtmlPieceEnd(pending, visible);
    if (cut == 0) {
      size += window;
      continue;
    }
    streamed += clean(pending.substr(0, cut));
    start += cut;
    size = window;
  }
  if (streamed != clean(text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesView text(reinterpret_cast<const char*>(data), size);
  Bytes plain = StripHtml(text, false);
  Bytes folded(text);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (plain.size() > text.size() || Count(plain, "<") > Count(text, "<") + Count(folded, "LT;")) std::abort();
  Bytes linked = StripHtml(text, true);
  if (linked.size() > text.size()) std::abort();
  // The one-scan cleanup must give the result of the replacements applied pass by pass.
  if (plain != StripHtmlByPasses(text, false) || linked != StripHtmlByPasses(text, true)) std::abort();
  for (uint8_t page : {CodePageAnsi, CodePageOem, CodePageKoi8})
    if (HtmlVisibleText(text, page, page == CodePageKoi8).size() > text.size()) std::abort();
  const size_t window = size > 0 ? 1 + data[0] % 64 : 1;
  CheckPieces(text, window, false, [](BytesView piece) { return StripHtml(piece, false); });
  CheckPieces(text, window, false, [](BytesView piece) { return StripHtml(piece, true); });
  CheckPieces(text, window, true, [](BytesView piece) { return HtmlVisibleText(piece, CodePageAnsi, true); });
  if (DecodeEscapes(text).size() > text.size()) std::abort();
  Bytes completed = CompleteLineBreaks(text);
  for (size_t i = 0; i < completed.size(); ++i)
    if (completed[i] == '\r' && (i + 1 == completed.size() || completed[i + 1] != '\n')) std::abort();
  return 0;
}
