// The frame theme of the monitor set-up window: black non-client bands and client area.
#pragma once

#include "Ylvane/YlvaneExport.h"

class CWnd;

enum BORDER_POS {
    BORDER_LEFT = 0,
    BORDER_TOP = 1,
    BORDER_RIGHT = 2,
    BORDER_BOTTOM = 3,
};

class YLVANE_EXPORT CXMonitorSetFrmTheme {
public:
    CXMonitorSetFrmTheme() = default;
    explicit CXMonitorSetFrmTheme(int style) : m_left(0), m_top(0), m_right(0), m_bottom(0), m_style(style) {}
    CXMonitorSetFrmTheme(const CXMonitorSetFrmTheme&) = default;
    CXMonitorSetFrmTheme& operator=(const CXMonitorSetFrmTheme&) = default;
    virtual ~CXMonitorSetFrmTheme() = default;

    // Fills the client area black; for use inside the window's paint handler.
    virtual int DrawClient(CWnd* window);
    // Paints the four bands around the client area black.
    virtual int DrawFrame(CWnd* window);

    // 0 for a side that is not one of the four.
    int GetBorder(BORDER_POS side) const;
    int GetStyle() const { return m_style; }

private:
    int m_left;
    int m_top;
    int m_right;
    int m_bottom;
    int m_style;
};
