// A view larger than its window: scroll bars move a total size given in the view's mapping
// mode. The drawing layer keeps one device pixel per logical unit, so views in a metric mode
// scale their own coordinates by DeviceScale (pixels per unit) of the context they draw into.
#pragma once

#include "ui/UiExport.h"
#include "ui/View.h"

class PLATFORM_UI_EXPORT CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView() = default;

    // Sizes in logical units of the mapping mode (MM_TEXT, MM_LOMETRIC, MM_HIMETRIC); page and line of 0 take a tenth and a hundredth of the total.
    void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
    int GetMapMode() const { return m_nMapMode; }
    SIZE GetTotalSize() const { return m_totalLog; }
    // Scroll position in device pixels.
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT devicePosition);

    // Device pixels per logical unit of the mapping mode in the context (1 for MM_TEXT).
    static double DeviceScale(CDC* dc, int mapMode);
    double DeviceScale(CDC* dc) const { return DeviceScale(dc, m_nMapMode); }

    // The mapping mode and, on screen, the scroll origin.
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateBars();
    void ScrollBy(int bar, UINT code, UINT position);
    int m_nMapMode = 0;
    SIZE m_totalLog{0, 0};
    SIZE m_totalDev{0, 0}, m_pageDev{0, 0}, m_lineDev{0, 0};
};
