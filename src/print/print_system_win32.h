// The Win32 print system and the preview dialog (dialog resource 7).
#pragma once

#include "print/preview.h"
#include "print/printing.h"

PrintServices& Win32PrintSystem();
void RunPreviewDialogWin32(PreviewSession& session);
