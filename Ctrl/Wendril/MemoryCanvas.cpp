#include "Wendril/MemoryCanvas.h"

CMemoryCanvas::CMemoryCanvas(CDC& compatible, CSize size) : m_canvas(compatible, size.cx, size.cy), m_size(size) {}

void CMemoryCanvas::CopyTo(CDC& target, int x, int y)
{
    target.BitBlt(x, y, m_size.cx, m_size.cy, &m_canvas.dc(), 0, 0, SRCCOPY);
}
