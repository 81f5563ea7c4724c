// Print preview: the page as the printer would print it, laid out with the printer as the
// measuring device and drawn on the screen. What the dialog decides lives here; the Win32 dialog
// (preview_dialog_win32.cpp) only draws and forwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/print/page_formatter.h"
#include "engine/print/page_layout.h"
#include "engine/types.h"

class PrinterContext;

struct PreviewSession {
  PrinterContext* Context = nullptr;
  PageMetrics Metrics;
  PageLayout Layout;
  bool ShowNumber = false;  // numbering on and the top and bottom margins applied
  Bytes Text;               // the dialog is modal: the text cannot change while it is open
  int32_t PreviewPageStart = 0;
  int32_t PreviewNextStart = 0;
  uint32_t PreviewPageNumber = 1;
  int PreviewZoom = 1;
  int32_t ZoomX = 0, ZoomY = 0;  // PreviewZoomPoint, in the picture's own coordinates
  LaidOutPage Page;              // the page shown, laid out by LayOutPreviewPage
};

// Page 1, zoom 1.
void OpenPreview(PreviewSession& session);
// Lays out the page from PreviewPageStart; PreviewNextStart becomes where the next one begins.
void LayOutPreviewPage(PreviewSession& session);
bool NextButtonEnabled(const PreviewSession& session);
// "%u&.>>" while there is a next page, "%u ||" on the last.
std::string NextButtonText(const PreviewSession& session);
void PreviewFirstPage(PreviewSession& session);
void PreviewNextPage(PreviewSession& session);
// A press on the picture at (x, y): zoom 1 <-> 3 around that point.
void PreviewToggleZoom(PreviewSession& session, int32_t x, int32_t y);

// "PreView: " and the main window's caption.
std::string PreviewCaption(std::string_view mainCaption);

struct PicturePlacement {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};
// Below the buttons (buttonHeight + 4 from the top), keeping the page's proportions: a landscape
// page takes the client's width, any other its height.
PicturePlacement PlacePreviewPicture(int32_t clientWidth, int32_t clientHeight, int32_t buttonHeight,
                                     const PageLayout& layout);

// The mapping of the page onto the picture. Logical units are the printer's device units, so
// that what was laid out for the printer is drawn where it was laid out; at zoom 3 a third of
// the page fills the picture and the clicked point stays under the mouse.
struct PreviewMapping {
  int32_t WindowWidth = 0, WindowHeight = 0;
  int32_t ViewportWidth = 0, ViewportHeight = 0;
  int32_t OriginX = 0, OriginY = 0;
};
PreviewMapping ComputePreviewMapping(const PreviewSession& session, int32_t pictureWidth, int32_t pictureHeight);
