#include "Wendril/MemoryCanvas.h"

#include "ui/Gdi.h"

CMemoryCanvas::CMemoryCanvas(CDC& compatible, CSize size)
    : m_canvas(std::make_unique<CBitmapDC>(compatible, size.cx, size.cy)), m_size(size)
{
    if (m_canvas->IsReady() || size.cx <= 0 || size.cy <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, size.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    if (!m_section.Attach(::CreateDIBSection(compatible.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0))) return;
    m_canvas = std::make_unique<CBitmapDC>(compatible, static_cast<HBITMAP>(m_section.GetSafeHandle()));
}

CMemoryCanvas::~CMemoryCanvas() { m_canvas.reset(); }

void CMemoryCanvas::CopyTo(CDC& target, int x, int y)
{
    if (IsReady()) target.BitBlt(x, y, m_size.cx, m_size.cy, &m_canvas->dc(), 0, 0, SRCCOPY);
}
