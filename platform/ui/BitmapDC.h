// A memory device context compatible with a target, with a bitmap selected into it for the
// object's lifetime: the context's own bitmap goes back before anything is freed, so that the
// bitmap is never deleted while selected and the context never dies holding it.
#pragma once

#include "ui/DC.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CBitmapDC {
public:
    // A bitmap of its own of the size, compatible with the target. An empty or negative size,
    // or a system without room for the bitmap, makes nothing: IsReady() is false and dc() has
    // no handle, so drawing into it does nothing.
    CBitmapDC(CDC& compatible, int width, int height);
    // A bitmap the caller owns and keeps alive beyond this object; refused when it has no handle.
    CBitmapDC(CDC& compatible, HBITMAP borrowed);
    ~CBitmapDC();
    CBitmapDC(const CBitmapDC&) = delete;
    CBitmapDC& operator=(const CBitmapDC&) = delete;

    // False once Deselect() has run.
    bool IsReady() const { return m_previous != nullptr; }
    CDC& dc() { return m_dc; }
    // The bitmap made by the size constructor (no handle for a borrowed one).
    CBitmap& bitmap() { return m_bitmap; }
    // Puts the context's own bitmap back early, so the bitmap can be handed on while the
    // context lives; drawing after it no longer reaches the bitmap.
    void Deselect();

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;
};
