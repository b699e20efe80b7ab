#include "Ylvane/XCompatibleDC.h"

#include "ui/BitmapDC.h"

CXCompatibleDC::CXCompatibleDC(CDC* dc, CBitmap* bitmap)
{
    CDC screen;
    CDC& compatible = dc != nullptr ? *dc : screen;
    if (bitmap == nullptr) {
        CreateCompatibleDC(&compatible);
        return;
    }
    m_canvas = std::make_unique<CBitmapDC>(compatible, static_cast<HBITMAP>(*bitmap));
    Attach(m_canvas->dc().GetSafeHdc());
}

CXCompatibleDC::~CXCompatibleDC()
{
    // The canvas's context goes back to it, to be freed after the bitmap is put back.
    if (m_canvas != nullptr)
        Detach();
}
