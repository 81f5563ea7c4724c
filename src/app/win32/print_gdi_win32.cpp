#include "app/win32/print_gdi_win32.h"

#include <cstring>
#include <vector>

#include "editor/state/state.h"
#include "editor/view/code_page_mode.h"
#include "engine/codepages/unicode_tables.h"

namespace {

constexpr int32_t TabTwips = 720;  // the text control's default tab stops: half an inch

wchar_t CharacterOf(uint8_t codePage, uint8_t byte) { return wchar_t(ByteToUnicode(codePage, byte)); }

// The document's font for the current code page at its size on the device. The text is drawn
// as Unicode, so the font is asked for Cyrillic glyphs whatever character set the mode names
// (an OEM font's set would not map the characters anew); a mode without a face gets a
// fixed-pitch one.
HFONT CreateDocumentFont(HDC dc, const CharFormat& format) {
  LOGFONTA font{};
  const int32_t height = format.Height > 0 ? format.Height : 200;
  font.lfHeight = -::MulDiv(height, ::GetDeviceCaps(dc, LOGPIXELSY), TwipsPerInch);
  font.lfWeight = (format.Effects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (format.Effects & CFE_ITALIC) ? TRUE : FALSE;
  font.lfCharSet = RUSSIAN_CHARSET;
  font.lfOutPrecision = OUT_TT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = format.PitchAndFamily;
  const char* face = format.FaceName[0] ? format.FaceName : "Courier New";
  std::memcpy(font.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
  return ::CreateFontIndirectA(&font);
}

void DrawBytes(HDC target, const GdiMeasurer& widths, uint8_t codePage, BytesView bytes, int32_t x, int32_t y) {
  if (bytes.empty()) return;
  std::vector<wchar_t> characters(bytes.size());
  std::vector<INT> advances(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = uint8_t(bytes[i]);
    characters[i] = CharacterOf(codePage, b);
    advances[i] = widths.Advance(b);
  }
  ::ExtTextOutW(target, x, y, 0, nullptr, characters.data(), UINT(characters.size()), advances.data());
}

}  // namespace

void GdiMeasurer::Measure(HDC dc, uint8_t codePage, int32_t tabInterval) {
  for (int b = 0; b < 256; ++b) {
    wchar_t c = CharacterOf(codePage, uint8_t(b));
    SIZE size{};
    widths_[size_t(b)] = ::GetTextExtentPoint32W(dc, &c, 1, &size) ? size.cx : 0;
  }
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
  if (lineHeight_ < 1) lineHeight_ = 1;
  tabInterval_ = tabInterval > 0 ? tabInterval : 1;
}

int32_t GdiMeasurer::RunWidth(BytesView run) {
  int32_t width = 0;
  for (char c : run) width += widths_[uint8_t(c)];
  return width;
}

GdiPrinterContext::GdiPrinterContext(HDC dc) : dc_(dc) {
  metrics_.PhysicalWidth = ::GetDeviceCaps(dc, PHYSICALWIDTH);
  metrics_.PhysicalHeight = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
  metrics_.PixelsX = ::GetDeviceCaps(dc, LOGPIXELSX);
  metrics_.PixelsY = ::GetDeviceCaps(dc, LOGPIXELSY);
  offsetX_ = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
  offsetY_ = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
  codePage_ = Editor.CodePageMode < CodePageModeCount ? Editor.CodePageMode : uint8_t(CodePageAnsi);
  const CharFormat format = CodePageCharFormat(codePage_);
  color_ = (format.Effects & CFE_AUTOCOLOR) ? RGB(0, 0, 0) : COLORREF(format.TextColor);
  font_ = CreateDocumentFont(dc, format);
  if (font_) oldFont_ = ::SelectObject(dc, font_);
  measurer_.Measure(dc, codePage_, TwipsToDeviceX(metrics_, TabTwips));
}

GdiPrinterContext::~GdiPrinterContext() {
  if (oldFont_) ::SelectObject(dc_, oldFont_);
  if (font_) ::DeleteObject(font_);
  ::DeleteDC(dc_);
}

void GdiPrinterContext::MeasureNumber(std::string_view text, int32_t* width, int32_t* height) {
  SIZE size{};
  ::GetTextExtentPoint32A(dc_, text.data(), int(text.size()), &size);
  *width = size.cx;
  *height = size.cy;
}

bool GdiPrinterContext::StartDocument(std::string_view name, bool toFile) {
  std::string title(name.substr(0, 260));
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title.c_str();
  info.lpszOutput = toFile ? "FILE:" : nullptr;
  return ::StartDocA(dc_, &info) > 0;
}

bool GdiPrinterContext::StartPage() {
  if (::StartPage(dc_) <= 0) return false;
  // Some drivers reset the context's objects with every page.
  ::SelectObject(dc_, font_);
  return true;
}

void GdiPrinterContext::DrawTextAt(HDC target, std::string_view text, int32_t x, int32_t y) const {
  HGDIOBJ old = ::SelectObject(target, font_);
  ::SetBkMode(target, TRANSPARENT);
  ::SetTextColor(target, color_);
  ::SetTextAlign(target, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  DrawBytes(target, measurer_, codePage_, text, x, y);
  ::SelectObject(target, old);
}

void GdiPrinterContext::DrawRuns(HDC target, BytesView text, const LaidOutPage& page, int32_t x, int32_t y) const {
  HGDIOBJ old = ::SelectObject(target, font_);
  ::SetBkMode(target, TRANSPARENT);
  ::SetTextColor(target, color_);
  ::SetTextAlign(target, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  for (const LaidOutRun& run : page.Runs)
    DrawBytes(target, measurer_, codePage_, text.substr(size_t(run.Start), size_t(run.End - run.Start)), x + run.X,
              y + run.Y);
  ::SelectObject(target, old);
}

// The layout counts from the paper's corner; the printer's context from its printable area.
void GdiPrinterContext::DrawNumber(std::string_view text, const TwipRect& band) {
  DrawTextAt(dc_, text, TwipsToDeviceX(metrics_, band.Left) - offsetX_, TwipsToDeviceY(metrics_, band.Top) - offsetY_);
}

void GdiPrinterContext::DrawPage(BytesView text, const LaidOutPage& page, const TwipRect& textRect) {
  DrawRuns(dc_, text, page, TwipsToDeviceX(metrics_, textRect.Left) - offsetX_,
           TwipsToDeviceY(metrics_, textRect.Top) - offsetY_);
}

bool GdiPrinterContext::EndPage() { return ::EndPage(dc_) > 0; }
bool GdiPrinterContext::EndDocument() { return ::EndDoc(dc_) > 0; }

void GdiPrinterContext::AbortDocument() { ::AbortDoc(dc_); }
