// The pane layout of a virtual monitor: its pane records grouped by viewer frame into entries,
// each with the pixel area its panes are placed in and the strip of its monitor toolbar.
#pragma once

#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CVParamLayout;
struct _WINDOWPANE_INFO;

struct _VIRTUAL_MONITOR_INFO {
    int FrameID = -1;
    RECT PaneRect{0, 0, 0, 0};
    RECT ToolbarRect{0, 0, 0, 0};
    double RatioLeft = 0.0;
    double RatioRight = 0.0;
    double RatioTop = 0.0;
    double RatioBottom = 0.0;
};

class HALVEX_EXPORT CVVirtualMonitorInfo {
public:
    virtual ~CVVirtualMonitorInfo() = default;

    int GetCount() const { return static_cast<int>(m_arrEntry.size()); }
    // The frame id of the entry; -1 outside the entries.
    int GetPaneID(int entry) const;
    RECT GetPaneRect(int entry) const;
    RECT GetToolbarRect(int entry) const;
    void GetPaneRatio(int entry, double& left, double& right, double& top, double& bottom) const;
    // Every pane is placed relative to the first entry.
    int FindPaneIndex(const _WINDOWPANE_INFO&) const { return 0; }
    void RemoveAll() { m_arrEntry.clear(); }
    // The entry that now covers the record: the first of its frame that touches or overlaps it,
    // grown to the union, or a new one.
    int AddPane(const _WINDOWPANE_INFO& record);
    // Pixel rectangles from the frames' rectangles, ratios snapped to the frames' presets.
    void CalcRects(CVParamLayout& layout, int zoomPercent, int showToolbar);
    // Each entry fills its whole frame below its toolbar.
    void FitRectsToFrame(CVParamLayout& layout);
    // The record's ratio rectangle mapped into the entry's pane area; the empty rectangle for an
    // entry outside the list or one of zero ratio width or height.
    RECT MapRatio(int entry, const _WINDOWPANE_INFO& record) const;
    // One entry per frame id, rectangles empty (for callers that know only the frames).
    void SetMonitors(const std::vector<int>& frames);

private:
    std::vector<_VIRTUAL_MONITOR_INFO> m_arrEntry;
};
