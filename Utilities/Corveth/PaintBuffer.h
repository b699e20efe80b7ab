// A client-sized memory bitmap for a window's paint: drawn into off screen and copied onto the
// window in one block when it goes, so that the band and columns never flicker.
#pragma once

#include "ui/BitmapDC.h"

class CPaintBuffer {
public:
    // Nothing is made for an empty rectangle or when the system has no bitmap for it.
    CPaintBuffer(CDC& target, const CRect& client);
    ~CPaintBuffer();
    CPaintBuffer(const CPaintBuffer&) = delete;
    CPaintBuffer& operator=(const CPaintBuffer&) = delete;

    bool IsReady() const { return m_canvas.IsReady(); }
    CDC& dc() { return m_canvas.dc(); }

private:
    CDC& m_target;
    CRect m_client;
    CBitmapDC m_canvas;
};
