/*
 * Holds the paging, zoom and geometry decisions of the print preview, all working on one
 * PreviewSession. Laying out the current page yields the start of the next, which decides the next
 * button's state and where a forward step goes. A page change only moves the start and number, so
 * LayOutPreviewPage has to follow it before the button or the page is used again.
 */
#include "editor/print/preview.h"

#include <cstdio>

#include "editor/print/printing.h"

void OpenPreview(PreviewSession& session) {
  session.PreviewPageStart = 0;
  // Until the first layout this is only a starting value: any text that is not empty would seem to
  // have a next page.
  session.PreviewNextStart = 0;
  session.PreviewPageNumber = 1;
  session.PreviewZoom = 1;
  session.ZoomX = session.ZoomY = 0;
}

void LayOutPreviewPage(PreviewSession& session) {
  if (!session.Context) return;
  const PageMetrics& m = session.Metrics;
  const TwipRect& r = session.Layout.Text;
  session.PreviewNextStart = FormatPage(session.Text, session.PreviewPageStart, int32_t(session.Text.size()),
                                        TwipsToDeviceX(m, r.Right - r.Left), TwipsToDeviceY(m, r.Bottom - r.Top),
                                        session.Context->DocumentMeasurer(), &session.Page);
}

bool NextButtonEnabled(const PreviewSession& session) {
  return session.PreviewNextStart < int32_t(session.Text.size());
}

std::string NextButtonText(const PreviewSession& session) {
  char text[32];
  std::snprintf(text, sizeof text, NextButtonEnabled(session) ? "%u&.>>" : "%u ||", session.PreviewPageNumber);
  return text;
}

void PreviewFirstPage(PreviewSession& session) {
  session.PreviewPageStart = 0;
  session.PreviewPageNumber = 1;
}

void PreviewNextPage(PreviewSession& session) {
  // The button is greyed on the last page; a press that still arrives stays there.
  if (!NextButtonEnabled(session)) return;
  session.PreviewPageStart = session.PreviewNextStart;
  ++session.PreviewPageNumber;
}

void PreviewToggleZoom(PreviewSession& session, int32_t x, int32_t y) {
  // 4 - 1 is 3 and 4 - 3 is 1, so the zoom must start as one of these two. The point is stored on
  // zooming out as well, but ComputePreviewMapping reads it only at zoom 3.
  session.PreviewZoom = 4 - session.PreviewZoom;
  session.ZoomX = x;
  session.ZoomY = y;
}

std::string PreviewCaption(std::string_view mainCaption) {
  return "PreView: " + std::string(mainCaption.substr(0, 260));
}

PicturePlacement PlacePreviewPicture(int32_t clientWidth, int32_t clientHeight, int32_t buttonHeight,
                                     const PageLayout& layout) {
  const int32_t w = layout.Page.Right, h = layout.Page.Bottom;
  PicturePlacement place;
  const int32_t y = buttonHeight + 4;
  // A page without a size gets an empty picture, which also keeps the divisions below from
  // dividing by zero.
  if (w <= 0 || h <= 0) return place;
  if (h < w) {
    place.Width = clientWidth - y;
    place.Height = MulDivRounded(place.Width, h, w);
  } else {
    // For a 600 by 800 client, buttons 26 high and a page of 11906 by 16838, y is 30, the height
    // 768, the width 543 and the left edge 28.
    place.Height = clientHeight - y - 2;
    place.Width = MulDivRounded(place.Height, w, h);
  }
  if (place.Width < 0) place.Width = 0;
  if (place.Height < 0) place.Height = 0;
  place.Left = (clientWidth - place.Width) / 2;
  place.Top = y;
  return place;
}

PreviewMapping ComputePreviewMapping(const PreviewSession& session, int32_t pictureWidth, int32_t pictureHeight) {
  PreviewMapping map;
  const int zoom = session.PreviewZoom == 3 ? 3 : 1;
  // A window a third the size over the same viewport draws everything three times larger.
  map.WindowWidth = session.Metrics.PhysicalWidth / zoom;
  map.WindowHeight = session.Metrics.PhysicalHeight / zoom;
  map.ViewportWidth = pictureWidth;
  map.ViewportHeight = pictureHeight;
  if (zoom == 3) {
    // At zoom 3 a point at x would land at 3x; moving the origin by -2x brings it back to x. For x
    // = 100: 300 - 200 = 100.
    map.OriginX = -session.ZoomX * 2;
    map.OriginY = -session.ZoomY * 2;
  }
  return map;
}
