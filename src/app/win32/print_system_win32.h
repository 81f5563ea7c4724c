// The Win32 print system and the preview dialog (dialog resource 7).
#pragma once

#include "editor/print/preview.h"
#include "editor/print/printing.h"

PrintServices& Win32PrintSystem();
void RunPreviewDialogWin32(PreviewSession& session);
