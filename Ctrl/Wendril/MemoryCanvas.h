// A client-sized memory bitmap that a themed control paints into and then copies onto its
// window in one block.
#pragma once

#include "ui/BitmapDC.h"
#include "ui/Size.h"

class CMemoryCanvas {
public:
    CMemoryCanvas(CDC& compatible, CSize size);
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    CDC& dc() { return m_canvas.dc(); }
    // Copies the whole bitmap to the target with its top-left corner at (x, y).
    void CopyTo(CDC& target, int x, int y);

private:
    CBitmapDC m_canvas;
    CSize m_size;
};
