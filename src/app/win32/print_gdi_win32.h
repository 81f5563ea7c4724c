// GDI measuring and drawing of laid-out pages: the document's font for the current code page,
// the Unicode reading of the bytes in that code page, on a printer or on the preview's picture.
#pragma once

#include <windows.h>

#include <array>

#include "editor/print/printing.h"

// Widths of the 256 byte values in the document's font on a device, read once: runs are summed
// from them, and the same advances place every character when a run is drawn, so the printout
// and the preview put each glyph where the layout measured it.
class GdiMeasurer : public TextMeasurer {
 public:
  void Measure(HDC dc, uint8_t codePage, int32_t tabInterval);
  int32_t RunWidth(BytesView run) override;
  int32_t LineHeight() override { return lineHeight_; }
  int32_t TabInterval() override { return tabInterval_; }
  int32_t Advance(uint8_t byte) const { return widths_[byte]; }

 private:
  std::array<int32_t, 256> widths_{};
  int32_t lineHeight_ = 1;
  int32_t tabInterval_ = 1;
};

// A printer's device context with the document's font selected into it.
class GdiPrinterContext : public PrinterContext {
 public:
  explicit GdiPrinterContext(HDC dc);
  ~GdiPrinterContext() override;
  GdiPrinterContext(const GdiPrinterContext&) = delete;
  GdiPrinterContext& operator=(const GdiPrinterContext&) = delete;

  PageMetrics Metrics() override { return metrics_; }
  TextMeasurer& DocumentMeasurer() override { return measurer_; }
  void MeasureNumber(std::string_view text, int32_t* width, int32_t* height) override;
  bool StartDocument(std::string_view name, bool toFile) override;
  bool StartPage() override;
  void DrawNumber(std::string_view text, const TwipRect& band) override;
  void DrawPage(BytesView text, const LaidOutPage& page, const TwipRect& textRect) override;
  bool EndPage() override;
  bool EndDocument() override;
  void AbortDocument() override;

  // Drawing on another context whose logical units are this printer's device units from the
  // page's corner (the preview maps its picture so).
  void DrawRuns(HDC target, BytesView text, const LaidOutPage& page, int32_t x, int32_t y) const;
  void DrawTextAt(HDC target, std::string_view text, int32_t x, int32_t y) const;

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  COLORREF color_ = 0;
  uint8_t codePage_ = 0;
  PageMetrics metrics_;
  int32_t offsetX_ = 0, offsetY_ = 0;  // the printable area's corner from the page's
  GdiMeasurer measurer_;
};
