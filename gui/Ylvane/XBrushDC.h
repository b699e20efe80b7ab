// A solid brush selected into a context for one scope.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Brush.h"

class YLVANE_EXPORT CXBrushDC {
public:
    CXBrushDC(HDC dc, COLORREF color);
    CXBrushDC(const CXBrushDC&) = delete;
    CXBrushDC& operator=(const CXBrushDC&) = delete;
    virtual ~CXBrushDC();

    // Replaces the brush by a new solid brush of that colour.
    void Color(COLORREF color);

private:
    void Select(COLORREF color);
    void Unselect();

    CBrush m_brush;
    HDC m_dc;
    HGDIOBJ m_oldBrush = nullptr;
};
