/*
 * Draws a path on a device context, either as two dotted parallels or as one solid shifted and
 * scaled copy. Both work in x and y only and put the background mode back afterwards.
 */
#include "mpr/MPRPathDrawing.h"

#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mpr {

void DrawSlabLines(CDC* dc, const CVFreehandLine& path, int count, double h, COLORREF colour)
{
    const int n = std::min(count, path.GetNumPoint());
    if (dc == nullptr || n < 2)
        return;
    const double half = h / 2.0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen pen(PS_DOT, 1, colour);
    // Declared after the pen, so it ends before the pen is destroyed.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    for (const int side : {1, -1}) {
        // Zero until a segment has length, so points that coincide at the start are drawn on the
        // path itself. Each side starts afresh.
        double dx = 0.0, dy = 0.0;
        for (int i = 0; i < n; ++i) {
            const CVPoint3D<double> p = path.GetPointAt(i);
            // The segment that leaves the point, for the last the one that arrives at it.
            const CVPoint3D<double> a = i + 1 < n ? p : path.GetPointAt(i - 1);
            const CVPoint3D<double> b = i + 1 < n ? path.GetPointAt(i + 1) : p;
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length > 0.0) {
                dx = (b.x - a.x) / length;
                dy = (b.y - a.y) / length;
            }
            // The unit direction turned by a right angle: for a segment along +x and h = 6, (dx,
            // dy) is (1, 0) and the sides lie at y + 3 and y - 3.
            const int x = static_cast<int>(p.x - side * dy * half);
            const int y = static_cast<int>(p.y + side * dx * half);
            if (i == 0)
                dc->MoveTo(x, y);
            else
                dc->LineTo(x, y);
        }
    }
    dc->SetBkMode(oldMode);
}

bool DrawPathCopy(CDC* dc, const CVFreehandLine& path, int k, double scale, const CVPoint3D<double>& offset, int width,
                  COLORREF colour)
{
    const int n = path.GetNumPoint();
    if (dc == nullptr || n < 2)
        return false;
    std::vector<POINT> line(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const CVPoint3D<double> p = path.GetPointAt(j);
        // Moved first and scaled after, so the offset is in path pixels: x = 100, k = 2, offset 5
        // and scale 0.5 give 55.
        line[static_cast<std::size_t>(j)] = POINT{static_cast<LONG>((p.x + k * offset.x) * scale),
                                                  static_cast<LONG>((p.y + k * offset.y) * scale)};
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // A width of 0 or less is drawn as 1.
    CPen pen(PS_SOLID, std::max(1, width), colour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->Polyline(line.data(), n);
    dc->SetBkMode(oldMode);
    return true;
}

} // namespace mpr
