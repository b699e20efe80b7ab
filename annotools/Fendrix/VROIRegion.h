// The pixel set of an elliptic or polygonal region of interest, tested one row at a time.
//
// A pixel (x, y) belongs to the region when its centre (x + 0.5, y + 0.5) lies inside the shape,
// so a shape's right and bottom edges stay out as in the display's own region fill:
// - ellipse inscribed in the half-open box [left, right) x [top, bottom): with
//   X = 2x + 1 - left - right, Y = 2y + 1 - top - bottom, A = right - left, B = bottom - top,
//   the pixel is inside when X^2 B^2 + Y^2 A^2 <= A^2 B^2 (exact in integers; a flat box holds
//   nothing);
// - polygon of integer vertices under the winding (non-zero) rule: an edge from (xa, ya) to
//   (xb, yb) crosses row y when min(ya, yb) <= y < max(ya, yb), and counts for every pixel whose
//   centre lies at or right of the crossing; the pixel is inside when the counts do not cancel.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/annotation/PolygonPixels.h"
#include "api/annotation/RegionPixels.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class FENDRIX_EXPORT CVROIRegion {
public:
    // Elliptic region of the box; the corners in any order.
    static CVROIRegion Ellipse(int x1, int y1, int x2, int y2);
    // The pixels of a shape drawn between image points (the region's own outline at any zoom).
    static CVROIRegion Drawn(const CVRegionPixels& shape);
    // The pixels of a freehand outline through its image points as drawn (never snapped).
    static CVROIRegion Outline(const CVPolygonPixels& shape);
    // Winding-rule region of the closed polygon (the last vertex joins the first).
    static CVROIRegion Polygon(const std::vector<std::pair<int, int>>& vertices);

    // Marks mask[x - x0] (1 inside, 0 outside) for x0 .. x1 of row y; the mask is resized.
    void FillRow(int y, int x0, int x1, std::vector<unsigned char>& mask) const;
    // Every pixel of the region within the box (both ends included), on the image or not.
    long long CountIn(int x0, int y0, int x1, int y1) const;

private:
    struct Edge {
        std::int64_t xa, ya, xb, yb;
    };
    void FillEllipseRow(int y, int x0, int x1, std::vector<unsigned char>& mask) const;
    void FillPolygonRow(int y, int x0, int x1, std::vector<unsigned char>& mask) const;

    bool m_elliptic = false;
    std::optional<CVRegionPixels> m_drawn;
    std::optional<CVPolygonPixels> m_outline;
    std::int64_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    std::vector<Edge> m_edges;
    // Crossings of the current row: first pixel at or right of the crossing, winding step.
    mutable std::vector<std::pair<std::int64_t, int>> m_crossings;
};
