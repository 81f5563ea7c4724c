// libFuzzer target: the RTF reader. Truncated, unbalanced or arbitrary bytes must give a result
// without a crash or a hang; the plain text is never longer than its source and holds no zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/convert/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesView rtf(reinterpret_cast<const char*>(data), size);
  Bytes plain;
  bool read = RtfToPlainText(rtf, &plain);
  if (read != IsRtfText(rtf)) std::abort();
  if (plain.size() > rtf.size() || plain.find('\0') != Bytes::npos) std::abort();
  return 0;
}
