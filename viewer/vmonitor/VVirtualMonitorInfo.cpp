/*
 * Turns a monitor's pane records into pixel areas in two stages. AddPane first gathers the records
 * of a viewer frame into entries held as ratios of that frame; CalcRects then converts those
 * ratios into a pane area and a toolbar strip. FitRectsToFrame can afterwards stretch the areas
 * over the whole frame, and MapRatio places a single record inside its entry's area. The stages
 * share one entry list and build on each other, so MapRatio gives an empty or stale rectangle
 * until the pixel areas have been computed.
 */
#include "viewer/vmonitor/VVirtualMonitorInfo.h"

#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>

namespace vvirtualmonitorinfo {

bool InRange(int index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// Cuts toward zero, so 0.3 of a 1921 pixel frame (576.3) becomes 576.
int Trunc(double value)
{
    return static_cast<int>(value);
}

// The preset whose cells the frame's panes were made from: an enhanced frame's panes are the
// cells of its study type's layout, whatever image-set name the frame keeps beside it, and
// snapping them to another preset's cells could fold a pane to nothing.
CString SnappingPresetOf(CVParamLayout& layout, int frame)
{
    CString enhanced;
    layout.GetParam(CVParamLayout::kLayoutExtra, &frame, &enhanced);
    // A non-empty name marks an enhanced frame and decides alone; the frame's own image-set layout
    // name is read only when this one is empty.
    if (!enhanced.IsEmpty())
        return layout.GetStudyTypeISLayout(enhanced);
    CString preset;
    layout.GetParam(CVParamLayout::kISLayoutName, &frame, &preset);
    return preset;
}

} // namespace vvirtualmonitorinfo

int CVVirtualMonitorInfo::GetPaneID(int entry) const
{
    return vvirtualmonitorinfo::InRange(entry, m_arrEntry.size()) ? m_arrEntry[static_cast<size_t>(entry)].FrameID : -1;
}

RECT CVVirtualMonitorInfo::GetPaneRect(int entry) const
{
    return vvirtualmonitorinfo::InRange(entry, m_arrEntry.size()) ? m_arrEntry[static_cast<size_t>(entry)].PaneRect
                                                                   : RECT{0, 0, 0, 0};
}

RECT CVVirtualMonitorInfo::GetToolbarRect(int entry) const
{
    return vvirtualmonitorinfo::InRange(entry, m_arrEntry.size()) ? m_arrEntry[static_cast<size_t>(entry)].ToolbarRect
                                                                   : RECT{0, 0, 0, 0};
}

// The outputs are zeroed first, so a caller never reads leftovers when the entry is out of range.
void CVVirtualMonitorInfo::GetPaneRatio(int entry, double& left, double& right, double& top, double& bottom) const
{
    left = right = top = bottom = 0.0;
    if (!vvirtualmonitorinfo::InRange(entry, m_arrEntry.size()))
        return;
    const _VIRTUAL_MONITOR_INFO& e = m_arrEntry[static_cast<size_t>(entry)];
    left = e.RatioLeft;
    right = e.RatioRight;
    top = e.RatioTop;
    bottom = e.RatioBottom;
}

int CVVirtualMonitorInfo::AddPane(const _WINDOWPANE_INFO& record)
{
    const double left = record.Ratio[0];
    const double right = record.Ratio[1];
    const double top = record.Ratio[2];
    const double bottom = record.Ratio[3];
    for (size_t i = 0; i < m_arrEntry.size(); ++i) {
        _VIRTUAL_MONITOR_INFO& e = m_arrEntry[i];
        // The comparisons are strict, so edges that merely touch still join: an entry spanning 0
        // to 0.5 and a record spanning 0.5 to 1 on the same frame and rows become one entry
        // spanning 0 to 1. Records of different frames never merge.
        if (e.FrameID != record.ViewerFrmIndex || left > e.RatioRight || e.RatioLeft > right || top > e.RatioBottom ||
            e.RatioTop > bottom)
            continue;
        e.RatioLeft = std::min(e.RatioLeft, left);
        e.RatioTop = std::min(e.RatioTop, top);
        e.RatioRight = std::max(e.RatioRight, right);
        e.RatioBottom = std::max(e.RatioBottom, bottom);
        return static_cast<int>(i);
    }
    // The new entry's rectangles stay empty until CalcRects runs.
    _VIRTUAL_MONITOR_INFO entry;
    entry.FrameID = record.ViewerFrmIndex;
    entry.RatioLeft = left;
    entry.RatioRight = right;
    entry.RatioTop = top;
    entry.RatioBottom = bottom;
    m_arrEntry.push_back(entry);
    return GetCount() - 1;
}

void CVVirtualMonitorInfo::CalcRects(CVParamLayout& layout, int zoomPercent, int showToolbar)
{
    using vvirtualmonitorinfo::Trunc;
    const float zoom = static_cast<float>(zoomPercent) / 100.0f;
    for (_VIRTUAL_MONITOR_INFO& e : m_arrEntry) {
        RECT frame{0, 0, 0, 0};
        int id = e.FrameID;
        layout.GetParam(CVParamLayout::kMonitorRect, &frame, &id);
        const CString preset = vvirtualmonitorinfo::SnappingPresetOf(layout, id);
        // The entry's own ratios are passed by address, once as the top left corner and once as
        // the bottom right, so MapRatio later divides by the snapped extent and not by the one
        // AddPane collected.
        layout.SnapToISPresetCell(preset, &e.RatioLeft, &e.RatioTop);
        layout.SnapToISPresetCell(preset, &e.RatioRight, &e.RatioBottom);
        const int w = frame.right - frame.left;
        const int h = frame.bottom - frame.top;
        // Entries of one frame that share a ratio edge truncate the same product, so they meet on
        // the same pixel without gap or overlap.
        RECT pane{frame.left + Trunc(e.RatioLeft * w), frame.top + Trunc(e.RatioTop * h),
                  frame.left + Trunc(w * e.RatioRight), frame.top + Trunc(h * e.RatioBottom)};
        if (showToolbar != 0) {
            // A strip taller than its area would leave the panes an inverted rectangle.
            const int height = std::max(0, std::min(static_cast<int>(24 * zoom), static_cast<int>(pane.bottom - pane.top)));
            // The strip is cut from the top of the area: at 150 percent zoom it is 36 pixels high
            // and the panes begin 36 pixels lower.
            e.ToolbarRect = RECT{pane.left, pane.top, pane.right, pane.top + height};
            pane.top += height;
        } else {
            e.ToolbarRect = RECT{0, 0, 0, 0};
        }
        e.PaneRect = pane;
    }
}

void CVVirtualMonitorInfo::FitRectsToFrame(CVParamLayout& layout)
{
    for (_VIRTUAL_MONITOR_INFO& e : m_arrEntry) {
        RECT frame{0, 0, 0, 0};
        int id = e.FrameID;
        layout.GetParam(CVParamLayout::kMonitorRect, &frame, &id);
        // Only the strip's height survives from the earlier rectangles, so CalcRects has to run
        // first for a toolbar to keep its room; entries fresh from SetMonitors have height 0 and
        // the panes take the whole frame.
        const int height = e.ToolbarRect.bottom - e.ToolbarRect.top;
        e.ToolbarRect = RECT{frame.left, frame.top, frame.right, frame.top + height};
        e.PaneRect = RECT{frame.left, e.ToolbarRect.bottom, frame.right, frame.bottom};
    }
}

RECT CVVirtualMonitorInfo::MapRatio(int entry, const _WINDOWPANE_INFO& record) const
{
    using vvirtualmonitorinfo::Trunc;
    if (!vvirtualmonitorinfo::InRange(entry, m_arrEntry.size()))
        return RECT{0, 0, 0, 0};
    const _VIRTUAL_MONITOR_INFO& e = m_arrEntry[static_cast<size_t>(entry)];
    const double width = e.RatioRight - e.RatioLeft;
    const double height = e.RatioBottom - e.RatioTop;
    // Dividing by an empty ratio extent would place the pane at an undefined position.
    if (width == 0.0 || height == 0.0)
        return RECT{0, 0, 0, 0};
    const RECT& p = e.PaneRect;
    // Scales the record's position within the entry's ratios to the pane area. With an entry from
    // 0.5 to 1 placed at pixels 960 to 1920, a record starting at 0.75 gets 960 + 960 * 0.25 / 0.5
    // = 1440 as its left edge.
    return RECT{p.left + Trunc((p.right - p.left) * (record.Ratio[0] - e.RatioLeft) / width),
                p.top + Trunc((p.bottom - p.top) * (record.Ratio[2] - e.RatioTop) / height),
                p.left + Trunc((p.right - p.left) * (record.Ratio[1] - e.RatioLeft) / width),
                p.top + Trunc((p.bottom - p.top) * (record.Ratio[3] - e.RatioTop) / height)};
}

// Replaces the whole list; the ratios stay 0, so MapRatio answers the empty rectangle for these
// entries.
void CVVirtualMonitorInfo::SetMonitors(const std::vector<int>& frames)
{
    m_arrEntry.clear();
    for (const int frame : frames) {
        _VIRTUAL_MONITOR_INFO entry;
        entry.FrameID = frame;
        m_arrEntry.push_back(entry);
    }
}
