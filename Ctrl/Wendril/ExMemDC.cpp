#include "Wendril/ExMemDC.h"

CExMemDC::CExMemDC(CDC* target, int width, int height) : m_canvas(*target, CSize(width, height))
{
    // The handle stays the canvas's (and its wrapper the one the handle maps to): this object
    // only draws through it.
    if (m_canvas.IsReady()) m_hDC = m_hAttribDC = m_canvas.dc().GetSafeHdc();
}

// The canvas selects the previous bitmap back and frees the context and the bitmap.
CExMemDC::~CExMemDC() { m_hDC = m_hAttribDC = nullptr; }

void CExMemDC::CopyTo(CDC* target)
{
    if (target) m_canvas.CopyTo(*target, 0, 0);
}
