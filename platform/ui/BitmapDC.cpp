#include "ui/BitmapDC.h"

CBitmapDC::CBitmapDC(CDC& compatible, int width, int height)
{
    if (width <= 0 || height <= 0 || !m_dc.CreateCompatibleDC(&compatible))
        return;
    if (m_bitmap.CreateCompatibleBitmap(&compatible, width, height))
        m_previous = ::SelectObject(m_dc, m_bitmap);
    if (!IsReady()) {
        m_bitmap.DeleteObject();
        m_dc.DeleteDC();
    }
}

CBitmapDC::CBitmapDC(CDC& compatible, HBITMAP borrowed)
{
    if (borrowed == nullptr || !m_dc.CreateCompatibleDC(&compatible))
        return;
    m_previous = ::SelectObject(m_dc, borrowed);
    if (!IsReady())
        m_dc.DeleteDC();
}

CBitmapDC::~CBitmapDC()
{
    Deselect();
    m_bitmap.DeleteObject();
    m_dc.DeleteDC();
}

void CBitmapDC::Deselect()
{
    if (m_previous != nullptr)
        ::SelectObject(m_dc, m_previous);
    m_previous = nullptr;
}
