// Runs with debug output name every caption a control cuts: the layer measures the controls Qt
// draws, and a control that draws its caption itself reports what it could not fit through
// AfxReportCutCaption. Each caption is named once a run, with its window's caption.
#pragma once

#include "ui/UiExport.h"
#include "ui/User.h"

// Tells the debug channel that the control's caption needs `need` pixels of width (or of
// height when `tall`) where it has `have`. Nothing without debug output or when it fits.
PLATFORM_UI_EXPORT void AfxReportCutCaption(HWND control, LPCWSTR caption, int need, int have, bool tall = false);
