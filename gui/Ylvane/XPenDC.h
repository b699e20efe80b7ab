// A solid pen selected into a context for one scope.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Pen.h"

class YLVANE_EXPORT CXPenDC {
public:
    CXPenDC(HDC dc, COLORREF color, int width = 1);
    CXPenDC(const CXPenDC&) = delete;
    CXPenDC& operator=(const CXPenDC&) = delete;
    virtual ~CXPenDC();

    // Replaces the pen by a one-pixel pen of that colour.
    void Color(COLORREF color);
    COLORREF Color() const;
    int Width() const;

private:
    void Select(COLORREF color, int width);
    void Unselect();

    CPen m_pen;
    HDC m_dc;
    HGDIOBJ m_oldPen = nullptr;
};
