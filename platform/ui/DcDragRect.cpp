// Drag outlines: frames inverted with a pattern brush, so that drawing one twice takes it away.
#include "ui/DC.h"
#include "ui/SelectedObject.h"

#include <algorithm>

namespace dc_drag_rect {

// The frame of a rectangle as bands that do not overlap, each inverted once with the brush.
void InvertFrame(CDC& dc, const RECT& r, SIZE size, CBrush* brush)
{
    if (r.right <= r.left || r.bottom <= r.top || (size.cx <= 0 && size.cy <= 0))
        return;
    const CSelectedObject brushScope(dc.GetSafeHdc(), brush != nullptr ? brush->GetSafeHandle() : nullptr);
    const int height = r.bottom - r.top;
    const int width = r.right - r.left;
    const int top = std::min<int>(size.cy, height);
    const int bottom = std::min<int>(size.cy, height - top);
    const int middle = height - top - bottom;
    const int left = std::min<int>(size.cx, width);
    const int right = std::min<int>(size.cx, width - left);
    dc.PatBlt(r.left, r.top, width, top, PATINVERT);
    dc.PatBlt(r.left, r.bottom - bottom, width, bottom, PATINVERT);
    if (middle > 0) {
        dc.PatBlt(r.left, r.top + top, left, middle, PATINVERT);
        dc.PatBlt(r.right - right, r.top + top, right, middle, PATINVERT);
    }
}

} // namespace dc_drag_rect

CBrush* CDC::GetHalftoneBrush()
{
    // A checkerboard: every other pixel inverted. Kept for the process, past the drawing
    // layer's own end.
    static CBrush& brush = *new CBrush;
    if (brush.GetSafeHandle() == nullptr) {
        DWORD bits[64];
        for (int i = 0; i < 64; ++i)
            bits[i] = ((i / 8 + i % 8) % 2 == 0) ? 0x00FFFFFFu : 0u;
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 32, bits);
        brush.Attach(::CreatePatternBrush(pattern));
        ::DeleteObject(pattern);
    }
    return &brush;
}

void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush, CBrush* brushLast)
{
    CBrush* halftone = GetHalftoneBrush();
    if (last != nullptr)
        dc_drag_rect::InvertFrame(*this, *last, sizeLast, brushLast != nullptr ? brushLast : (brush != nullptr ? brush : halftone));
    if (rect != nullptr)
        dc_drag_rect::InvertFrame(*this, *rect, size, brush != nullptr ? brush : halftone);
}
