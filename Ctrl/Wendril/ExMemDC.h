// The scroll bar's off-screen context: a device context of its own over a memory canvas of a
// given size, compatible with the target it is copied to in one block.
#pragma once

#include "Wendril/MemoryCanvas.h"
#include "Wendril/WendrilExport.h"
#include "ui/DC.h"

class WENDRIL_EXPORT CExMemDC : public CDC {
public:
    CExMemDC(CDC* target, int width, int height);
    ~CExMemDC() override;

    // False for an empty size or a system without room for the bitmap: drawing does nothing.
    bool IsReady() const { return m_canvas.IsReady(); }
    // A straight copy of the whole area to (0, 0) of the target.
    void CopyTo(CDC* target);

private:
    CMemoryCanvas m_canvas;
};
