// A memory device context compatible with a target, holding a bitmap selected for its
// lifetime.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/DC.h"

class WENDRIL_EXPORT CMemoryBitmapDC {
public:
    CMemoryBitmapDC(CDC& compatible, CBitmap& bitmap)
    {
        m_dc.CreateCompatibleDC(&compatible);
        m_previous = m_dc.SelectObject(&bitmap);
    }
    ~CMemoryBitmapDC() { m_dc.SelectObject(m_previous); }
    CMemoryBitmapDC(const CMemoryBitmapDC&) = delete;
    CMemoryBitmapDC& operator=(const CMemoryBitmapDC&) = delete;

    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    CBitmap* m_previous = nullptr;
};
