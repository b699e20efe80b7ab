// What the imaging library asks of the viewer shell's layout manager (viewer object 5001).
#pragma once

#include "base/CString.h"

class CVDataUnit;
class CVFunctionUnit;
class CVView;

namespace corbant {
constexpr int kViewerLayoutManager = 5001;
// A frame was viewed: first the address of the series' changed flag, then the instance's,
// then the study instance UID.
constexpr int kLayoutViewedStateChanged = 8105;
// The frame's monitor area changed: first the frame's window handle, second two ints (the
// frame's monitor index over shown monitors and the layout pass's value).
constexpr int kLayoutMonitorAreaChanged = 8100;
// A view window's capture tool was released: first a pointer to the tool id (DWORD), the text
// the capture function's name.
constexpr int kLayoutCapture = 8000;
// The virtual monitor of a window becomes the active one: first the window handle, or second a
// pointer to a screen point (the monitor under it).
constexpr int kLayoutActivateMonitor = 8208;
} // namespace corbant

class IVLayoutManager {
public:
    virtual ~IVLayoutManager() = default;
    virtual int DoCommand(int command, void* first, void* second, CString text) = 0;
    // The function unit of that name in the virtual monitor that shows the data unit.
    virtual CVFunctionUnit* FindFUOfData(CVDataUnit* /*unit*/, CString /*name*/) { return nullptr; }
    // One option of the default layout rules for a list of modalities ("CT|PR|").
    virtual void GetDefaultLayoutOption(CString& value, CString /*modalities*/, int /*option*/) { value.Empty(); }
    // 1 makes the frames take the bars' show states from the bars themselves.
    virtual int GetMode() { return 0; }
    // Reads the layout parameter (1062 special study type text of a monitor, 1066 whether a
    // monitor shows the cine bar); 2 when it answered.
    virtual int GetLayoutParam(int id, int index, void* value, void* extra)
    {
        (void)id; (void)index; (void)value; (void)extra;
        return 0;
    }
    // The frame's monitor area changed: every virtual monitor shown on that monitor (counted
    // over shown monitors) is laid out again.
    virtual void RefreshVirtualMonitors(int shownMonitorIndex) { (void)shownMonitorIndex; }
    // Whether a cine runs in the view, and whether the view is the first (pane index 0) or the
    // last (pane index + 1 = pane count) of the window panes the layout manager lays out.
    virtual int IsCinePlaying(CVView* view) { (void)view; return 0; }
    virtual int IsFirstPane(CVView* view) { (void)view; return 0; }
    virtual int IsLastPane(CVView* view) { (void)view; return 0; }
};
