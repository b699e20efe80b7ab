// The theme of a monitor's frame window: four border widths, all 0, and the style value
// (the monitor's DPI class).
#pragma once

#include "Ylvane/YlvaneExport.h"

class CWnd;

enum BORDER_POS { BORDER_LEFT = 0, BORDER_TOP = 1, BORDER_RIGHT = 2, BORDER_BOTTOM = 3 };

class YLVANE_EXPORT CXMonitorSetFrmTheme {
public:
    CXMonitorSetFrmTheme() = default;
    explicit CXMonitorSetFrmTheme(int style) : m_nStyle(style) {}
    virtual ~CXMonitorSetFrmTheme() = default;
    CXMonitorSetFrmTheme(const CXMonitorSetFrmTheme&) = default;
    CXMonitorSetFrmTheme& operator=(const CXMonitorSetFrmTheme&) = default;

    virtual int DrawClient(CWnd* wnd) { return 1; }
    // Fills the strips between the window and its client area with black.
    virtual int DrawFrame(CWnd* wnd);

    // 0 for a value that names no side.
    int GetBorder(BORDER_POS side) const;
    int GetStyle() const { return m_nStyle; }

private:
    int m_nBorder[4] = {0, 0, 0, 0};
    int m_nStyle = 0;
};
