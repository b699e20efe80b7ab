#include "api/annotation/PolygonPixels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace polygonpixels {

// The first pixel whose centre lies at or right of (or below) a coordinate, kept in int range.
int FirstCentreFrom(double coordinate)
{
    constexpr double lo = std::numeric_limits<int>::min() / 2;
    constexpr double hi = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(std::ceil(coordinate - 0.5), lo, hi));
}

} // namespace polygonpixels

CVPolygonPixels::CVPolygonPixels(const std::vector<std::array<double, 2>>& vertices)
{
    const std::size_t n = vertices.size();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = vertices[i];
        const auto& b = vertices[(i + 1) % n];
        if (!std::isfinite(a[0]) || !std::isfinite(a[1])) {
            m_edges.clear();
            return;
        }
        minX = i == 0 ? a[0] : std::min(minX, a[0]);
        maxX = i == 0 ? a[0] : std::max(maxX, a[0]);
        minY = i == 0 ? a[1] : std::min(minY, a[1]);
        maxY = i == 0 ? a[1] : std::max(maxY, a[1]);
        if (a[1] != b[1])
            m_edges.push_back(Edge{a[0], a[1], b[0], b[1]});
    }
    if (m_edges.empty())
        return;
    m_left = polygonpixels::FirstCentreFrom(minX);
    m_right = polygonpixels::FirstCentreFrom(maxX) - 1;
    m_top = polygonpixels::FirstCentreFrom(minY);
    m_bottom = polygonpixels::FirstCentreFrom(maxY) - 1;
}

std::vector<std::pair<int, int>> CVPolygonPixels::Runs(int y) const
{
    std::vector<std::pair<int, int>> runs;
    if (y < m_top || y > m_bottom)
        return runs;
    const double centre = y + 0.5;
    std::vector<std::pair<int, int>> crossings;
    for (const Edge& e : m_edges) {
        const bool down = e.ya < e.yb;
        const double lo = down ? e.ya : e.yb;
        const double hi = down ? e.yb : e.ya;
        if (centre < lo || centre >= hi)
            continue;
        const double x = e.xa + (centre - e.ya) * (e.xb - e.xa) / (e.yb - e.ya);
        crossings.emplace_back(polygonpixels::FirstCentreFrom(x), down ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0 || crossings[i + 1].first <= crossings[i].first)
            continue;
        const int from = crossings[i].first;
        const int to = crossings[i + 1].first - 1;
        if (!runs.empty() && runs.back().second + 1 >= from)
            runs.back().second = std::max(runs.back().second, to);
        else
            runs.emplace_back(from, to);
    }
    return runs;
}
