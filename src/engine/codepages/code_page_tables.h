// The byte tables between the five code pages, the pair map that routes every conversion
// through DOS 866, and the byte rewrites built on them. Pure functions, no platform call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/types.h"

// ---- The five code pages as characters --------------------------------------------------------

// The upper halves of the code pages, byte 128 + i as the i-th character; U+FFFD where the page
// defines no character. They are the reference the tables' regular entries are derived from.
namespace code_page_text {

inline constexpr std::string_view Ansi1251 =
    "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\uFFFD™љ›њќћџ"
    "\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    "абвгдежзийклмнопрстуфхцчшщъыьэюя";

inline constexpr std::string_view Oem866 =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    "абвгдежзийклмноп"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "рстуфхцчшщъыьэюя"
    "ЁёЄєЇїЎў°∙·√№¤■\u00A0";

inline constexpr std::string_view Koi8R =
    "─│┌┐└┘├┤┬┴┼▀▄█▌▐"
    "░▒▓⌠■∙√≈≤≥\u00A0⌡°²·÷"
    "═║╒ё╓╔╕╖╗╘╙╚╛╜╝╞"
    "╟╠╡Ё╢╣╤╥╦╧╨╩╪╫╬©"
    "юабцдефгхийклмнопярстужвьызшэщчъ"
    "ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ";

// 0x80-0x9F are not part of the ISO page.
inline constexpr std::string_view Iso8859_5 =
    "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"
    "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"
    "\u00A0ЁЂЃЄЅІЇЈЉЊЋЌ\u00ADЎЏ"
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    "абвгдежзийклмнопрстуфхцчшщъыьэюя"
    "№ёђѓєѕіїјљњћќ§ўџ";

// The revision with Ґ and ґ at 0xA2 and 0xB6 (the older one had ¢ and ∂ there).
inline constexpr std::string_view MacCyrillic =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    "†°Ґ£§•¶І®©™Ђђ≠Ѓѓ"
    "∞±≤≥іµґЈЄєЇїЉљЊњ"
    "јЅ¬√ƒ≈∆«»…\u00A0ЋћЌќѕ"
    "–—“”‘’÷„ЎўЏџ№Ёёя"
    "абвгдежзийклмнопрстуфхцчшщъыьэю¤";

inline constexpr std::string_view ByPage[CodePageCount] = {Ansi1251, Oem866, Koi8R, Iso8859_5, MacCyrillic};

// One character of a UTF-8 string; advances pos. Malformed input does not compile.
constexpr char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || pos + extra >= text.size()) throw "malformed UTF-8";
  char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(pos + k) & 0xC0) != 0x80) throw "malformed UTF-8";
    value = (value << 6) | (byte(pos + k) & 0x3F);
  }
  pos += extra + 1;
  return value;
}

constexpr std::array<char32_t, 128> DecodeUpperHalf(std::string_view text) {
  std::array<char32_t, 128> half{};
  size_t pos = 0;
  for (char32_t& c : half) {
    if (pos >= text.size()) throw "an upper half needs 128 characters";
    c = DecodeUtf8(text, pos);
  }
  if (pos != text.size()) throw "an upper half needs 128 characters";
  return half;
}

}  // namespace code_page_text

inline constexpr char32_t NoCharacter = 0xFFFD;

// The Unicode character of byte 128 + i of each page (NoCharacter where it has none).
inline constexpr std::array<std::array<char32_t, 128>, CodePageCount> UpperHalves = {
    code_page_text::DecodeUpperHalf(code_page_text::Ansi1251),
    code_page_text::DecodeUpperHalf(code_page_text::Oem866),
    code_page_text::DecodeUpperHalf(code_page_text::Koi8R),
    code_page_text::DecodeUpperHalf(code_page_text::Iso8859_5),
    code_page_text::DecodeUpperHalf(code_page_text::MacCyrillic),
};

// The character of any byte in a page: bytes below 128 are ASCII in all five.
constexpr char32_t CodePageCharacter(int page, uint8_t byte) {
  return byte < 0x80 ? char32_t{byte} : UpperHalves[page][byte - 0x80];
}

// The byte of a character in a page, or -1 when the page lacks it.
constexpr int CodePageByte(int page, char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  if (character == NoCharacter) return -1;
  for (int i = 0; i < 128; ++i)
    if (UpperHalves[page][i] == character) return 0x80 + i;
  return -1;
}

// ---- Readable byte strings ----------------------------------------------------------------------

// A byte string fixed at compile time, written in the source as UTF-8 and held in a code page.
template <size_t N>
struct FixedBytes {
  char Data[N > 0 ? N : 1]{};
  size_t Size = 0;
  constexpr BytesView View() const { return {Data, Size}; }
  constexpr operator BytesView() const { return View(); }
};

// Encodes a UTF-8 literal into a page at compile time; a character the page lacks does not compile.
template <size_t N>
constexpr FixedBytes<N> EncodeInCodePage(int page, const char (&utf8)[N]) {
  FixedBytes<N> out;
  std::string_view text(utf8, N - 1);
  for (size_t pos = 0; pos < text.size();) {
    int b = CodePageByte(page, code_page_text::DecodeUtf8(text, pos));
    if (b < 0) throw "character not in the code page";
    out.Data[out.Size++] = static_cast<char>(b);
  }
  return out;
}
template <size_t N>
consteval FixedBytes<N> AnsiBytes(const char (&utf8)[N]) {
  return EncodeInCodePage(CodePageAnsi, utf8);
}
template <size_t N>
consteval FixedBytes<N> OemBytes(const char (&utf8)[N]) {
  return EncodeInCodePage(CodePageOem, utf8);
}

// ---- The eight byte tables ----------------------------------------------------------------------

// Entry i is the converted value of byte 128 + i; bytes below 128 are never converted.
using ByteTable = std::array<uint8_t, 128>;

// Table numbers, as the block frame and the pair map name them.
enum : int {
  OemToAnsiNumber = 0,
  AnsiToOemNumber = 1,
  OemToKoi8Number = 2,
  Koi8ToOemNumber = 3,
  OemToMacNumber = 4,
  MacToOemNumber = 5,
  OemToIsoNumber = 6,
  IsoToOemNumber = 7,
};
constexpr int ByteTableCount = 8;
constexpr int NoTable = -1;
// The second-step value that stands for FidoSubstitution instead of a table.
constexpr int FidoStep = 9;

extern const ByteTable OemToAnsiTable;  // 866 to Windows-1251
extern const ByteTable AnsiToOemTable;  // Windows-1251 to 866
extern const ByteTable OemToKoi8Table;  // 866 to KOI8-R
extern const ByteTable Koi8ToOemTable;  // KOI8-R to 866
extern const ByteTable OemToMacTable;   // 866 to Mac Cyrillic
extern const ByteTable MacToOemTable;   // Mac Cyrillic to 866
extern const ByteTable OemToIsoTable;   // 866 to ISO 8859-5
extern const ByteTable IsoToOemTable;   // ISO 8859-5 to 866

// The table of a number 0..7; nullptr for any other number.
const ByteTable* ByteTableByNumber(int number);

// The pair map: the table into 866 and the table out of 866 for each code page (-1: it is 866).
inline constexpr int IntoOemTable[CodePageCount] = {AnsiToOemNumber, NoTable, Koi8ToOemNumber, IsoToOemNumber,
                                                    MacToOemNumber};
inline constexpr int OutOfOemTable[CodePageCount] = {OemToAnsiNumber, NoTable, OemToKoi8Number, OemToIsoNumber,
                                                     OemToMacNumber};

// ---- Operations ---------------------------------------------------------------------------------

// Replaces every byte >= 0x80 by its entry in the table; a number outside 0..7 changes nothing.
// MacToOemTable has no 866 counterpart for « » – — (its entries are 0); so that no zero byte
// enters a document, ApplyTable writes their ASCII look-alikes < > - - instead.
void ApplyTable(char* bytes, size_t count, int table);
void ApplyTable(Bytes& text, int table);

// Through 866: the table into 866 of the source page, then the table out of 866 of the target
// page. Equal pages other than OEM make a round trip; OEM to OEM changes nothing.
void ConvertCodePage(char* bytes, size_t count, int fromPage, int toPage);
void ConvertCodePage(Bytes& text, int fromPage, int toPage);

// In 866 bytes: Н (0x8D) becomes the Latin H and р (0xE0) the Latin p; nothing else changes.
void FidoSubstitution(char* bytes, size_t count);
void FidoSubstitution(Bytes& text);

// The conversion of a block: the first table if it is >= 0, then the second value: a table
// 0..7, FidoStep for FidoSubstitution, anything else nothing.
void ConvertBlockBytes(char* bytes, size_t count, int firstTable, int secondStep);

// Each byte of the text found in `from` (first occurrence) becomes the byte at the same position
// of `to`; every byte is looked up once, in the text as it was. `from` and `to` have equal length
// (extra bytes of the longer one are ignored).
void RetypeCharacters(char* text, size_t count, BytesView from, BytesView to);
void RetypeCharacters(Bytes& text, BytesView from, BytesView to);

// The KOI8 letter retyping pairs: each KOI8-R letter byte 0xC0-0xFF and the Windows-1251 byte of
// the same letter. Ё and ё are not among them.
extern const BytesView Koi8RetypeFrom;
extern const BytesView Koi8RetypeTo;
// RetypeCharacters with those pairs: repairs KOI8-R text that was taken as Windows-1251.
void RetypeKoi8Letters(char* text, size_t count);

// ---- Whole-byte maps, shared with the case and layout rewrites -----------------------------------

// A rewrite of every byte value: out = map[in].
using ByteMap = std::array<uint8_t, 256>;

constexpr ByteMap IdentityByteMap() {
  ByteMap map{};
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
  return map;
}

// The map RetypeCharacters applies for a pair of strings (first occurrence wins).
constexpr ByteMap RetypeMap(BytesView from, BytesView to) {
  ByteMap map = IdentityByteMap();
  bool seen[256] = {};
  size_t n = from.size() < to.size() ? from.size() : to.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = static_cast<uint8_t>(from[i]);
    if (seen[b]) continue;
    seen[b] = true;
    map[b] = static_cast<uint8_t>(to[i]);
  }
  return map;
}

// The map ApplyTable applies for a table number (the identity for a number outside 0..7).
const ByteMap& TableByteMap(int table);

// Rewrites count bytes in place through the map.
void ApplyByteMap(char* bytes, size_t count, const ByteMap& map);
