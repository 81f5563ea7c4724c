/*
 * Turns a printer's physical size and the dialog's margins into page, text and page-number
 * rectangles in twips, with every unit conversion going through MulDivRounded. ComputePageLayout
 * comes first, and NumberBand then works from its result.
 */
#include "engine/print/page_layout.h"

#include <algorithm>

int32_t MulDivRounded(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t product = int64_t(a) * int64_t(b);
  const bool negative = (product < 0) != (c < 0);
  const int64_t num = product < 0 ? -product : product;
  const int64_t den = c < 0 ? -int64_t(c) : int64_t(c);
  // Half the divisor is added to the magnitude and the sign put back afterwards, so halves round
  // away from zero: 7/2 gives 4 and -7/2 gives -4.
  int64_t q = (num + den / 2) / den;
  if (negative) q = -q;
  // A result beyond 32 bits also gives -1, which a caller cannot tell from a true -1.
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return int32_t(q);
}

int32_t MarginTwips(int32_t margin) { return MulDivRounded(std::max(margin, 0), TwipsPerInch, MarginUnitsPerInch); }

PageLayout ComputePageLayout(const PageMetrics& metrics, const MarginSet& margins, bool numbering) {
  PageLayout layout;
  layout.Page.Right = metrics.PixelsX > 0 ? MulDivRounded(metrics.PhysicalWidth, TwipsPerInch, metrics.PixelsX) : 0;
  layout.Page.Bottom = metrics.PixelsY > 0 ? MulDivRounded(metrics.PhysicalHeight, TwipsPerInch, metrics.PixelsY) : 0;
  layout.Text = layout.Page;
  const int32_t w = layout.Page.Right, h = layout.Page.Bottom;
  // Held in 64 bits because two very large margins can add up to more than an int32_t holds.
  const int64_t left = MarginTwips(margins.Left), right = MarginTwips(margins.Right);
  const int64_t top = MarginTwips(margins.Top), bottom = MarginTwips(margins.Bottom);
  // With default margins the width must exceed 1440 + 1440 + 1440 = 4320 twips; otherwise the text
  // keeps the full page width. A page of width 0, from an unknown resolution, fails this too.
  if (left + right + TwipsPerInch < w) {
    layout.Text.Left = int32_t(left);
    layout.Text.Right = int32_t(w - right);
  }
  const bool verticalApplied = top + bottom + TwipsPerInch < h;
  if (verticalApplied) {
    layout.Text.Top = int32_t(top);
    layout.Text.Bottom = int32_t(h - bottom);
  }
  // Without an applied top margin the text starts at the page's top and leaves no room for the
  // number.
  layout.NumberBand = numbering && verticalApplied;
  return layout;
}

int32_t TwipsToDeviceX(const PageMetrics& m, int32_t twips) { return MulDivRounded(twips, m.PixelsX, TwipsPerInch); }
int32_t TwipsToDeviceY(const PageMetrics& m, int32_t twips) { return MulDivRounded(twips, m.PixelsY, TwipsPerInch); }
int32_t DeviceToTwipsX(const PageMetrics& m, int32_t units) {
  return m.PixelsX > 0 ? MulDivRounded(units, TwipsPerInch, m.PixelsX) : 0;
}
int32_t DeviceToTwipsY(const PageMetrics& m, int32_t units) {
  return m.PixelsY > 0 ? MulDivRounded(units, TwipsPerInch, m.PixelsY) : 0;
}

// The measured size is in device units; it is brought to twips before it is set against the
// page, so that the number is centred on any printer's resolution.
TwipRect NumberBand(const PageLayout& layout, const PageMetrics& metrics, int32_t width, int32_t height) {
  const int32_t w = DeviceToTwipsX(metrics, width), h = DeviceToTwipsY(metrics, height);
  TwipRect band;
  band.Left = (layout.Page.Right - w) / 2;
  // With Text.Top at 1440 and a number 240 twips high, the band starts at 600.
  band.Top = (layout.Text.Top - layout.Page.Top - h) / 2;
  band.Right = layout.Text.Right;
  band.Bottom = layout.Text.Top;
  return band;
}
