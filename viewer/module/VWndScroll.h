// The horizontal scroll bar along the bottom of a viewer frame's monitor area (control id
// 8001): it remembers its first positive height and hands the frame a strip of that height at
// the zoom of the monitor under it.
#pragma once

#include "ui/Rect.h"
#include "ui/ScrollBar.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVWndScroll : public CScrollBar {
public:
    static constexpr UINT kControlId = 8001;

    CVWndScroll() = default;
    ~CVWndScroll() override;

    // A visible top-aligned bar of the system's height, child of the frame.
    BOOL CreateBar(CWnd* parent, UINT id = kControlId);
    // The strip at the bottom of rect of the remembered height x the monitor's ratio; rect's
    // bottom moves up by as much.
    CRect TakeStrip(CRect& rect) const;
    // The same at a given ratio.
    CRect TakeStrip(CRect& rect, float ratio) const;
    int GetBarHeight() const { return m_height; }
    // Moves the bar to rect unless it is there already; false when it did not move.
    bool MoveTo(const CRect& rect, BOOL repaint);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    int m_height = 0;
};
