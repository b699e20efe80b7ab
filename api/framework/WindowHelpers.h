// Exported helpers that need windows: modal dialogs with the hot keys paused, and cursors
// loaded at the size of the monitor under a point, kept across the wait cursor.
#pragma once

#include "api/framework/IWindowSystem.h"
#include "api/host/CorbantExport.h"

CORBANT_EXPORT_BEGIN

// Runs the dialog modally with the viewer's hot keys paused; the dialog's result, or -1
// after an exception (or without a window system).
INT_PTR DOMODAL(CDialog* dialog);
// Loads the cursor (64 x 64 on a monitor of ratio step 160, else 32 x 32) and shows it, or
// the arrow when it does not load; remembered for ENDWAITCURSOR unless the wait cursor shows.
void CHANGECURSOR(POINT point, unsigned short cursorId, HINSTANCE module);
void BEGINWAITCURSOR();
// Ends the wait cursor and restores the remembered custom cursor, else the arrow.
void ENDWAITCURSOR();
// The frame window of the monitor under the point; null without a monitor.
HWND GetMonitorFrm(POINT point);
// The top-left corner of the first monitor whose rectangle holds the pointer; (0, 0) without the
// layout manager, the monitors or such a monitor.
POINT CursorMonitorCorner();

CORBANT_EXPORT_END
