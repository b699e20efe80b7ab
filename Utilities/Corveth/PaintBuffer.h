// A client-sized memory bitmap for a window's paint: drawn into off screen and copied onto the
// window in one block when it goes, so that the band and columns never flicker.
#pragma once

#include "ui/Bitmap.h"
#include "ui/DC.h"

class CPaintBuffer {
public:
    // Nothing is made for an empty rectangle or when the system has no bitmap for it.
    CPaintBuffer(CDC& target, const CRect& client);
    ~CPaintBuffer();
    CPaintBuffer(const CPaintBuffer&) = delete;
    CPaintBuffer& operator=(const CPaintBuffer&) = delete;

    bool IsReady() const { return m_ready; }
    CDC& dc() { return m_memory; }

private:
    CDC& m_target;
    CRect m_client;
    CDC m_memory;
    CBitmap m_canvas;
    CBitmap* m_previous = nullptr;
    bool m_ready = false;
};
