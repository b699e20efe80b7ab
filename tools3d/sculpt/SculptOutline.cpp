/*
 * Finds where outline segments cross and builds GDI regions from outlines in whole pixels. Sampled
 * points are truncated to pixels first; Extend can carry an open outline's ends to the border,
 * where OpenPath needs them, because a side is recognised by exact equality with the rectangle.
 * The functions keep no state between calls, and a returned region belongs to the caller.
 */
#include "sculpt/SculptOutline.h"

#include "api/framework/VPolylineSampler.h"
#include "base/PtrArray.h"
#include "ui/GdiConst.h"
#include "ui/Rgn.h"

#include <algorithm>
#include <cmath>

namespace {

bool Within(double v, LONG a, LONG b) { return v >= std::min(a, b) && v <= std::max(a, b); }

std::unique_ptr<CRgn> Polygon(const CVSculptOutline::Points& polygon)
{
    auto region = std::make_unique<CRgn>();
    // Winding fill keeps an area filled where the outline goes round it twice in the same
    // direction.
    region->CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), WINDING);
    return region;
}

// Left 0, top 1, right 2, bottom 3; a corner on the left counts as left, top right as right.
int SideOf(POINT p, const RECT& r)
{
    if (p.x == r.left)
        return 0;
    if (p.x == r.right)
        return 2;
    // A point on no border also gives 3, so the answer holds only for border points.
    return p.y == r.top ? 1 : 3;
}

POINT CornerAfter(int side, const RECT& r)
{
    // Indexed by side: the corner where a clockwise walk on the screen leaves that side.
    const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    return corners[side];
}

} // namespace

int CVSculptOutline::Intersect(const POINT* s1, const POINT* s2, double parallel, CVPoint2D<double>* out)
{
    const bool vertical1 = s1[0].x == s1[1].x, vertical2 = s2[0].x == s2[1].x;
    if (vertical1 && vertical2)
        return 0;
    // The 0 for a vertical segment is a placeholder; the branches below do not use that segment's
    // slope or intercept.
    const double m1 = vertical1 ? 0 : double(s1[1].y - s1[0].y) / double(s1[1].x - s1[0].x);
    const double m2 = vertical2 ? 0 : double(s2[1].y - s2[0].y) / double(s2[1].x - s2[0].x);
    const double c1 = s1[0].y - m1 * s1[0].x, c2 = s2[0].y - m2 * s2[0].x;
    double x = 0, y = 0;
    if (vertical2) {
        x = s2[0].x;
        y = m1 * x + c1;
    } else if (vertical1) {
        x = s1[0].x;
        y = m2 * x + c2;
    } else {
        if (m1 == m2 || std::fabs(m1 - m2) < parallel)
            return 0;
        // For y = x and y = 4 - x this gives x = (4 - 0) / (1 + 1) = 2, then y = 2.
        x = (c2 - c1) / (m1 - m2);
        y = m1 * x + c1;
    }
    if (!Within(x, s1[0].x, s1[1].x) || !Within(x, s2[0].x, s2[1].x) || !Within(y, s1[0].y, s1[1].y) ||
        !Within(y, s2[0].y, s2[1].y))
        return 0;
    if (out != nullptr)
        *out = {x, y};
    return 1;
}

std::unique_ptr<CRgn> CVSculptOutline::ClosedPath(const Points& points, int start, int end, POINT p)
{
    Points polygon{p};
    // Indices 2 to 4 give p, three points, p; indices outside leave p twice, which encloses
    // nothing.
    if (start >= 0 && end < static_cast<int>(points.size()))
        for (int i = start; i <= end; ++i)
            polygon.push_back(points[static_cast<std::size_t>(i)]);
    polygon.push_back(p);
    return Polygon(polygon);
}

std::unique_ptr<CRgn> CVSculptOutline::OpenPath(const Points& points, POINT a, POINT b, const RECT& border,
                                                bool& sameSide, bool topLeftOnTop)
{
    if (topLeftOnTop) {
        for (POINT* end : {&a, &b})
            if (end->x == border.left && end->y == border.top)
                end->x = border.left + 1;
    }
    const int from = SideOf(b, border), to = SideOf(a, border);
    sameSide = from == to;
    Points polygon;
    if (sameSide) {
        polygon.push_back(a);
        polygon.insert(polygon.end(), points.begin(), points.end());
        polygon.push_back(b);
        polygon.push_back(a);
        return Polygon(polygon);
    }
    polygon = points;
    polygon.push_back(b);
    // The outline ends at b, so the walk starts on b's side. With b on the right and a on the left
    // it adds bottom right, then bottom left; with b on the top and a on the left it takes the
    // long way over three corners.
    for (int side = from; side != to; side = (side + 1) % 4)
        polygon.push_back(CornerAfter(side, border));
    polygon.push_back(a);
    if (!points.empty())
        polygon.push_back(points.front());
    return Polygon(polygon);
}

POINT CVSculptOutline::Extend(POINT end, POINT from, const RECT& border)
{
    const double dx = end.x - from.x, dy = end.y - from.y, length = std::hypot(dx, dy);
    double x = end.x, y = end.y;
    // An end with no direction stays where it is.
    if (length > 0 && border.left < x) {
        const double ux = dx / length, uy = dy / length;
        while (x < border.right && border.top < y && y < border.bottom) {
            x += ux;
            y += uy;
            if (x <= border.left)
                break;
        }
    }
    // The last step can pass the border by up to a pixel; the clamp puts the end exactly on it, as
    // SideOf requires.
    const LONG px = std::clamp(static_cast<LONG>(x), static_cast<LONG>(border.left), static_cast<LONG>(border.right));
    const LONG py = std::clamp(static_cast<LONG>(y), static_cast<LONG>(border.top), static_cast<LONG>(border.bottom));
    return {px, py};
}

CVSculptOutline::Points CVSculptOutline::Truncated(const CPtrArray* points)
{
    Points out;
    for (int i = 0; points != nullptr && i < points->GetSize(); ++i) {
        const auto* p = static_cast<const CVPoint3D<double>*>(points->GetAt(i));
        // The cast drops the fraction toward zero: 12.9 becomes 12 and -0.5 becomes 0.
        out.push_back({static_cast<LONG>(p->x), static_cast<LONG>(p->y)});
    }
    return out;
}

CVSculptOutline::Points CVSculptOutline::TakeTruncated(CPtrArray& points)
{
    Points out = Truncated(&points);
    // Must follow the copy, since it deletes the points just read.
    CVPolylineSampler::FreePointArray(&points);
    return out;
}
