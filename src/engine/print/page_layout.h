// Where the text and the page number go on a printer's page, in twips (1/1440 inch).
#pragma once

#include <cstdint>

// Rounded a × b / c with a 64-bit product, as the platform's MulDiv; -1 when c is 0.
int32_t MulDivRounded(int32_t a, int32_t b, int32_t c);

constexpr int32_t TwipsPerInch = 1440;
// Margins in the units of the page-setup dialog; this many units make one inch.
constexpr int32_t MarginUnitsPerInch = 2500;
constexpr int32_t DefaultMargin = 2500;

struct MarginSet {
  int32_t Left = DefaultMargin, Top = DefaultMargin, Right = DefaultMargin, Bottom = DefaultMargin;
};

// What the page layout needs of a printer context.
struct PageMetrics {
  int32_t PhysicalWidth = 0, PhysicalHeight = 0;  // device units
  int32_t PixelsX = 0, PixelsY = 0;               // device units per inch
};

struct TwipRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

struct PageLayout {
  TwipRect Page;
  TwipRect Text;
  bool NumberBand = false;  // numbering is on and the top and bottom margins were applied
};

// A margin in twips: the default 2500 gives exactly one inch. A negative margin counts as none.
int32_t MarginTwips(int32_t margin);

// The page rectangle from the physical size, the text rectangle inside the margins. A pair of
// margins is applied only when at least one inch of text remains between them.
PageLayout ComputePageLayout(const PageMetrics& metrics, const MarginSet& margins, bool numbering);

// Twips to device units and back, across and down.
int32_t TwipsToDeviceX(const PageMetrics& metrics, int32_t twips);
int32_t TwipsToDeviceY(const PageMetrics& metrics, int32_t twips);
int32_t DeviceToTwipsX(const PageMetrics& metrics, int32_t units);
int32_t DeviceToTwipsY(const PageMetrics& metrics, int32_t units);

// The band of the page number "-N-" whose measured size (device units) is width by height:
// centred across the page, halfway down the top margin, ending at the text's right edge and top.
TwipRect NumberBand(const PageLayout& layout, const PageMetrics& metrics, int32_t width, int32_t height);
