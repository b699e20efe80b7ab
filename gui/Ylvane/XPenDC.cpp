/*
 * Creates a solid pen and selects it into a context it does not own, so the context must outlive
 * the object.
 */
#include "Ylvane/XPenDC.h"

CXPenDC::CXPenDC(HDC dc, COLORREF color, int width) : m_dc(dc)
{
    Select(color, width);
}

CXPenDC::~CXPenDC()
{
    Unselect();
}

void CXPenDC::Select(COLORREF color, int width)
{
    m_pen.CreatePen(PS_SOLID, width, color);
    m_oldPen = ::SelectObject(m_dc, m_pen);
}

// The former object goes back first, because a pen should not be deleted while a context still has
// it selected.
void CXPenDC::Unselect()
{
    if (m_oldPen != nullptr)
        ::SelectObject(m_dc, m_oldPen);
    m_oldPen = nullptr;
    m_pen.DeleteObject();
}

void CXPenDC::Color(COLORREF color)
{
    Unselect();
    Select(color, 1);
}

COLORREF CXPenDC::Color() const
{
    LOGPEN pen{};
    m_pen.GetObject(sizeof(pen), &pen);
    return pen.lopnColor;
}

int CXPenDC::Width() const
{
    LOGPEN pen{};
    m_pen.GetObject(sizeof(pen), &pen);
    return pen.lopnWidth.x;
}
