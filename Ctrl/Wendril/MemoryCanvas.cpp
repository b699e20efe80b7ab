#include "Wendril/MemoryCanvas.h"

CMemoryCanvas::CMemoryCanvas(CDC& compatible, CSize size) : m_size(size)
{
    m_dc.CreateCompatibleDC(&compatible);
    m_bitmap.CreateCompatibleBitmap(&compatible, size.cx, size.cy);
    m_previous = m_dc.SelectObject(&m_bitmap);
}

CMemoryCanvas::~CMemoryCanvas()
{
    m_dc.SelectObject(m_previous);
}

void CMemoryCanvas::CopyTo(CDC& target, int x, int y)
{
    target.BitBlt(x, y, m_size.cx, m_size.cy, &m_dc, 0, 0, SRCCOPY);
}
