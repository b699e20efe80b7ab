#include "Ylvane/XBrushDC.h"

CXBrushDC::CXBrushDC(HDC dc, COLORREF color) : m_dc(dc)
{
    Select(color);
}

CXBrushDC::~CXBrushDC()
{
    Unselect();
}

void CXBrushDC::Select(COLORREF color)
{
    m_brush.CreateSolidBrush(color);
    m_oldBrush = ::SelectObject(m_dc, m_brush);
}

void CXBrushDC::Unselect()
{
    if (m_oldBrush != nullptr)
        ::SelectObject(m_dc, m_oldBrush);
    m_oldBrush = nullptr;
    m_brush.DeleteObject();
}

void CXBrushDC::Color(COLORREF color)
{
    Unselect();
    Select(color);
}
