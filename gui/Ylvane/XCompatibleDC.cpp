#include "Ylvane/XCompatibleDC.h"

CXCompatibleDC::CXCompatibleDC(CDC* dc, CBitmap* bitmap)
{
    CreateCompatibleDC(dc);
    if (bitmap != nullptr)
        m_oldBitmap = SelectObject(bitmap);
}

CXCompatibleDC::~CXCompatibleDC()
{
    if (m_oldBitmap != nullptr)
        SelectObject(m_oldBitmap);
    DeleteDC();
}
