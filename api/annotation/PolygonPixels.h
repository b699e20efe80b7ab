// The image pixels a freehand outline drawn through image points covers: those whose centres
// (x + 0.5, y + 0.5) lie inside the closed polygon (the last point joins the first) under the
// non-zero winding rule. The vertices stay as drawn, never snapped to whole pixels, so the
// pixels are the outline's own at any zoom and on any pixel shape. An edge crosses the row of
// centres y + 0.5 when min(ya, yb) <= y + 0.5 < max(ya, yb), and counts for every pixel whose
// centre lies at or right of the crossing. The statistics and the time-intensity curve take
// their pixels from here.
#pragma once

#include "api/host/CorbantExport.h"

#include <array>
#include <utility>
#include <vector>

class CORBANT_EXPORT CVPolygonPixels {
public:
    explicit CVPolygonPixels(const std::vector<std::array<double, 2>>& vertices);

    // The pixel box that can hold covered centres, both ends included; left > right (or top >
    // bottom) when none can. On the image or not.
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    bool Empty() const { return m_left > m_right || m_top > m_bottom; }
    // The covered runs [from, to] of row y, left to right.
    std::vector<std::pair<int, int>> Runs(int y) const;

private:
    struct Edge {
        double xa, ya, xb, yb;
    };
    std::vector<Edge> m_edges;
    int m_left = 0, m_top = 0, m_right = -1, m_bottom = -1;
};
