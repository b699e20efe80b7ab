// The geometry by which the curve and freehand region tools divide the view: crossings of
// outline segments, the polygon of a closed loop, the polygon of an open outline run round the
// division rectangle's corners, and an outline end carried out to the rectangle's border.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPoint3D.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CPtrArray;
class CRgn;

class GORVANE_EXPORT CVSculptOutline {
public:
    using Points = std::vector<POINT>;

    // Where segment s1[0] -> s1[1] crosses s2[0] -> s2[1], bounds included: 1 and out, else 0.
    // Vertical pairs and slopes that are equal (or closer than `parallel`) never cross.
    static int Intersect(const POINT* s1, const POINT* s2, double parallel, CVPoint2D<double>* out);
    // The polygon p, points[start] .. points[end], p; an empty region for indices outside.
    static std::unique_ptr<CRgn> ClosedPath(const Points& points, int start, int end, POINT p);
    // The polygon of an outline whose ends a (start) and b lie on the rectangle's border: on one
    // side, closed by the border between them (`sameSide` set); on two, run round the corners
    // between them in the order left, top, right, bottom. With `topLeftOnTop` an end on the
    // top-left corner moves a pixel right, onto the top.
    static std::unique_ptr<CRgn> OpenPath(const Points& points, POINT a, POINT b, const RECT& border, bool& sameSide,
                                          bool topLeftOnTop = false);
    // The end carried on along the direction from `from` to it until it leaves the rectangle,
    // truncated and clamped onto it.
    static POINT Extend(POINT end, POINT from, const RECT& border);
    static POINT At(const Points& points, int i) { return points[static_cast<std::size_t>(i)]; }
    // The CVPoint3D<double> points of the array truncated to pixels; none for no array.
    static Points Truncated(const CPtrArray* points);
    // The same, the points then deleted and removed from the array.
    static Points TakeTruncated(CPtrArray& points);
};
