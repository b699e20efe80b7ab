// A client-sized memory bitmap that a themed control paints into and then copies onto its
// window in one block.
#pragma once

#include "ui/Bitmap.h"
#include "ui/BitmapDC.h"
#include "ui/Size.h"

#include <memory>

class CMemoryCanvas {
public:
    // A bitmap compatible with the target or, when the system cannot make one, a 24-bit
    // section of the same size. An empty size makes nothing: IsReady() is false.
    CMemoryCanvas(CDC& compatible, CSize size);
    ~CMemoryCanvas();
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    bool IsReady() const { return m_canvas->IsReady(); }
    CDC& dc() { return m_canvas->dc(); }
    // Copies the whole bitmap to the target with its top-left corner at (x, y).
    void CopyTo(CDC& target, int x, int y);

private:
    CBitmap m_section; // outlives the context it is selected into
    std::unique_ptr<CBitmapDC> m_canvas;
    CSize m_size;
};
