/*
 * Paints each mesh rectangle as a run of one-pixel solid bands, across or down, with Channel
 * interpolating each colour component per band. The vertices give both the corners and the end
 * colours; Alpha is not read.
 */
#include "ui/Gradient.h"

#include "ui/Gdi.h"

namespace gradient {

// Keeps the high byte of each 16-bit component. Dividing by steps - 1 makes the last band reach
// the end colour exactly: 0 to 255 in 5 steps gives 0, 63, 127, 191, 255. A single step takes the
// start colour, which also avoids dividing by zero.
BYTE Channel(COLOR16 from, COLOR16 to, int step, int steps)
{
    const int a = from >> 8;
    const int b = to >> 8;
    return static_cast<BYTE>(steps <= 1 ? a : a + (b - a) * step / (steps - 1));
}

} // namespace gradient

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount, ULONG mode)
{
    if (vertices == nullptr || mesh == nullptr || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V))
        return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i) {
        // Indices are checked as each rectangle comes up, so those before a bad one are already
        // painted when FALSE is returned.
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount)
            return FALSE;
        const TRIVERTEX& a = vertices[rects[i].UpperLeft];
        const TRIVERTEX& b = vertices[rects[i].LowerRight];
        const bool vertical = mode == GRADIENT_FILL_RECT_V;
        // A zero or negative extent runs no steps, and that rectangle paints nothing.
        const int steps = vertical ? b.y - a.y : b.x - a.x;
        for (int s = 0; s < steps; ++s) {
            const COLORREF c = RGB(gradient::Channel(a.Red, b.Red, s, steps), gradient::Channel(a.Green, b.Green, s, steps),
                                   gradient::Channel(a.Blue, b.Blue, s, steps));
            const RECT band = vertical ? RECT{a.x, a.y + s, b.x, a.y + s + 1} : RECT{a.x + s, a.y, a.x + s + 1, b.y};
            HBRUSH brush = CreateSolidBrush(c);
            FillRect(dc, &band, brush);
            DeleteObject(brush);
        }
    }
    return TRUE;
}
