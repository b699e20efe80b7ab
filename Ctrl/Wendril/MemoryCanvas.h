// A client-sized memory bitmap that a themed control paints into and then copies onto its
// window in one block.
#pragma once

#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Size.h"

class CMemoryCanvas {
public:
    CMemoryCanvas(CDC& compatible, CSize size);
    ~CMemoryCanvas();
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    CDC& dc() { return m_dc; }
    // Copies the whole bitmap to the target with its top-left corner at (x, y).
    void CopyTo(CDC& target, int x, int y);

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_previous = nullptr;
    CSize m_size;
};
