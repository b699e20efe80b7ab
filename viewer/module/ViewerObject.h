// The viewer-object lookup: every service of the viewer library by its number (5001 to 5030),
// and every other number handed on to the host's global-object function. Also the library's
// module handle and three small helpers of the frame and the toolbars.
#pragma once

#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"

class CBitmap;
class CWnd;

HALVEX_EXPORT_BEGIN

using PFN_VIEWER_HOST_FUNCTION = void* (*)(UINT id);

// The object of a viewer id, null while its slot is empty (5026 always); any other id goes to
// the host function, and yields null while none is stored. No lock, no allocation.
void* GetViewerObject(UINT id);

// The module handle under which the library's bitmaps and cursors are found.
HINSTANCE GetViewerModuleInstance();

// Copies cell (column, row) of a strip of square cells (orientation 0 horizontal, 1 vertical)
// into a new width x height bitmap attached to out (the caller owns it); stretched with
// half-tone unless the sizes agree. Always 1.
int CopyStripCellToBitmap(HBITMAP strip, CBitmap* out, int column, int row, int width, int height, int count,
                          int orientation);
// The monitor whose frame holds the centre of the window (or the cursor), counted over shown
// frames only when shownOnly is set; 0 when no frame holds it.
int GetMonitorIndexOfWindow(CWnd* window, int shownOnly);
int GetMonitorIndexAtCursor(int shownOnly);

namespace halvex {

constexpr UINT kFirstViewerObject = 5001;
constexpr UINT kLastViewerObject = 5030;

// The facade stores the host's global-object function here when it receives Init (null
// again when it is destroyed); lookups of host ids wait for it.
void SetGlobalFunctionPtr(PFN_VIEWER_HOST_FUNCTION function);
PFN_VIEWER_HOST_FUNCTION GetGlobalFunctionPtr();
// Fills the slot of a viewer id (the library's singletons, and 5029 on module request 1553);
// 0 for an id that has no slot (5009, 5010, 5015, 5026 and every id outside 5001 to 5030).
int SetViewerObjectSlot(UINT id, void* object);

} // namespace halvex

HALVEX_EXPORT_END
