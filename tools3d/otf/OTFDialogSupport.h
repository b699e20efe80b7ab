// What the transfer-function editor's dialogs take from the monitor under a screen point: its
// resource manager (by its zoom) and its rectangle.
#pragma once

#include "ui/Rect.h"

class CEXResMngr;
class ITheme;

namespace otfdialog {

// The resource manager of the monitor under the point: 100 % 1008, 120 % 1012, 160 % 1011;
// the ordinary one without a monitor.
CEXResMngr* ResManagerAt(POINT screen);
CEXResMngr* ResManagerUnderCursor();
// The monitor's rectangle, or the screen's without a monitor.
CRect MonitorRectAt(POINT screen);
// Moves the rectangle left and up so that it ends inside the monitor under the cursor.
CRect KeptOnMonitor(CRect r);
// The theme of the manager, null without one.
ITheme* ThemeOf(CEXResMngr* resources, unsigned int id);

} // namespace otfdialog
