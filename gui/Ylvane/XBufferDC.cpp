#include "Ylvane/XBufferDC.h"

namespace {

// The target's wrapper; without a target, one with no handle, which stands for the screen
// (it lasts until the end of the caller's statement).
CDC& CompatibleWith(HDC target, CDC&& screen = CDC())
{
    CDC* const dc = CDC::FromHandle(target);
    return dc != nullptr ? *dc : screen;
}

} // namespace

// As large as the rectangle's far corner, so that drawing keeps the target's coordinates.
CXBufferDC::CXBufferDC(HDC target, CRect rect)
    : m_target(target), m_rect(rect), m_canvas(CompatibleWith(target), rect.right, rect.bottom)
{
    Attach(m_canvas.dc().GetSafeHdc());
}

CXBufferDC::~CXBufferDC()
{
    if (m_hDC != nullptr)
        ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
                 SRCCOPY);
    // Given back: the canvas frees it with its bitmap.
    Detach();
}
