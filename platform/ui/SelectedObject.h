// Selects a drawing object into a device context for one scope: the object it replaced goes
// back when the scope ends, on every way out of it.
#pragma once

#include "ui/Gdi.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CSelectedObject {
public:
    CSelectedObject(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(dc != nullptr && object != nullptr ? ::SelectObject(dc, object) : nullptr)
    {
    }
    CSelectedObject(const CSelectedObject&) = delete;
    CSelectedObject& operator=(const CSelectedObject&) = delete;
    ~CSelectedObject()
    {
        if (m_previous != nullptr)
            ::SelectObject(m_dc, m_previous);
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};
