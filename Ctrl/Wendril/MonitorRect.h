// The rectangle of the monitor under a screen point (the whole monitor, not its work area).
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/Point.h"
#include "ui/Rect.h"
#include "ui/Size.h"

// 0 when the point lies on no monitor or its information cannot be read.
WENDRIL_EXPORT int GetMonitorRectFromPoint(CPoint point, CRect& rect);
WENDRIL_EXPORT int GetMonitorSizeFromPoint(CPoint point, CSize& size);
