#include "Ylvane/XBufferDC.h"

CXBufferDC::CXBufferDC(HDC target, CRect rect) : m_target(target), m_rect(rect)
{
    CDC* dest = CDC::FromHandle(target);
    CreateCompatibleDC(dest);
    // As large as the rectangle's far corner, so that drawing keeps the target's coordinates.
    m_bitmap.CreateCompatibleBitmap(dest, rect.right, rect.bottom);
    m_oldBitmap = SelectObject(&m_bitmap);
}

CXBufferDC::~CXBufferDC()
{
    ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
             SRCCOPY);
    SelectObject(m_oldBitmap);
    DeleteDC();
    m_bitmap.DeleteObject();
}
