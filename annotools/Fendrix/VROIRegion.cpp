/*
 * Holds a region in one of four forms and answers, row by row, which pixels it covers. The
 * factories fill only the fields of their form, and FillRow picks the form by testing those fields
 * in turn, with the polygon as the last resort. CountIn goes through FillRow as well. Polygon rows
 * share a mutable scratch list of crossings, so one region must not be filled from two threads at
 * once.
 */
#include "Fendrix/VROIRegion.h"

#include <algorithm>

namespace vroiregion {

// Smallest integer not below num / den (den > 0).
std::int64_t CeilDiv(std::int64_t num, std::int64_t den)
{
    // Integer division cuts toward zero, which is already the ceiling of a negative quotient: -7 /
    // 2 stays -3, while 7 / 2 gives 3 and is raised to 4.
    const std::int64_t q = num / den;
    return q * den < num ? q + 1 : q;
}

} // namespace vroiregion

CVROIRegion CVROIRegion::Ellipse(int x1, int y1, int x2, int y2)
{
    CVROIRegion region;
    region.m_elliptic = true;
    region.m_left = std::min(x1, x2);
    region.m_right = std::max(x1, x2);
    region.m_top = std::min(y1, y2);
    region.m_bottom = std::max(y1, y2);
    return region;
}

CVROIRegion CVROIRegion::Drawn(const CVRegionPixels& shape)
{
    CVROIRegion region;
    region.m_drawn = shape;
    return region;
}

CVROIRegion CVROIRegion::Outline(const CVPolygonPixels& shape)
{
    CVROIRegion region;
    region.m_outline = shape;
    return region;
}

CVROIRegion CVROIRegion::Polygon(const std::vector<std::pair<int, int>>& vertices)
{
    CVROIRegion region;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = vertices[i];
        const auto& b = vertices[(i + 1) % n];
        // Horizontal edges cross no row centre; without them yb - ya is never zero as a divisor.
        if (a.second != b.second)
            region.m_edges.push_back(Edge{a.first, a.second, b.first, b.second});
    }
    return region;
}

void CVROIRegion::FillRow(int y, int x0, int x1, std::vector<unsigned char>& mask) const
{
    mask.assign(x1 >= x0 ? static_cast<std::size_t>(x1 - x0 + 1) : 0, 0);
    if (mask.empty())
        return;
    int from = 0;
    int to = -1;
    if (m_outline) {
        for (const auto& [from, to] : m_outline->Runs(y))
            for (int x = std::max(from, x0); x <= std::min(to, x1); ++x)
                mask[static_cast<std::size_t>(x - x0)] = 1;
    } else if (m_drawn) {
        if (m_drawn->Row(y, from, to))
            for (int x = std::max(from, x0); x <= std::min(to, x1); ++x)
                mask[static_cast<std::size_t>(x - x0)] = 1;
    } else if (m_elliptic)
        FillEllipseRow(y, x0, x1, mask);
    else
        FillPolygonRow(y, x0, x1, mask);
}

void CVROIRegion::FillEllipseRow(int y, int x0, int x1, std::vector<unsigned char>& mask) const
{
    const std::int64_t a = m_right - m_left;
    const std::int64_t b = m_bottom - m_top;
    if (a == 0 || b == 0)
        return;
    // Doubled coordinates keep half-pixel centres in integers. For a 4 by 4 box at the origin, row
    // 0 has ry = -3 and rest = 256 - 144 = 112; x = 0 gives 144 and stays out, x = 1 gives 16 and
    // is in.
    const std::int64_t ry = 2 * static_cast<std::int64_t>(y) + 1 - m_top - m_bottom;
    const std::int64_t rest = a * a * b * b - ry * ry * a * a;
    if (rest < 0)
        return;
    const std::int64_t bb = b * b;
    for (std::int64_t x = std::max<std::int64_t>(x0, m_left); x <= std::min<std::int64_t>(x1, m_right - 1); ++x) {
        const std::int64_t rx = 2 * x + 1 - m_left - m_right;
        if (rx * rx * bb <= rest)
            mask[static_cast<std::size_t>(x - x0)] = 1;
    }
}

void CVROIRegion::FillPolygonRow(int y, int x0, int x1, std::vector<unsigned char>& mask) const
{
    m_crossings.clear();
    const std::int64_t row = y;
    for (const Edge& e : m_edges) {
        const bool down = e.ya < e.yb;
        const std::int64_t lo = down ? e.ya : e.yb;
        const std::int64_t hi = down ? e.yb : e.ya;
        if (row < lo || row >= hi)
            continue;
        // The crossing at height y + 0.5 lies at xa + (2y + 1 - 2ya)(xb - xa) / (2(yb - ya));
        // the first pixel counted is the smallest x with x + 0.5 >= that.
        std::int64_t dy = e.yb - e.ya;
        // The final - dy is the half pixel to the centre. Edge (0,0) to (4,4) at row 1 gives 8 / 8
        // = 1: the centre of pixel 1 lies exactly on the crossing and counts.
        std::int64_t num = 2 * e.xa * dy + (2 * row + 1 - 2 * e.ya) * (e.xb - e.xa) - dy;
        std::int64_t den = 2 * dy;
        // CeilDiv needs a positive divisor, and edges running upward have a negative dy.
        if (den < 0) {
            num = -num;
            den = -den;
        }
        m_crossings.emplace_back(vroiregion::CeilDiv(num, den), down ? 1 : -1);
    }
    if (m_crossings.empty())
        return;
    std::sort(m_crossings.begin(), m_crossings.end());
    int winding = 0;
    // Each span runs from one crossing up to the pixel before the next. A square from 0 to 4 has
    // crossings at 0 and 4, so pixels 0 to 3 are marked. The last crossing opens no span, since
    // the winding of a closed outline is back at zero there.
    for (std::size_t i = 0; i + 1 < m_crossings.size(); ++i) {
        winding += m_crossings[i].second;
        if (winding == 0)
            continue;
        const std::int64_t from = std::max<std::int64_t>(m_crossings[i].first, x0);
        const std::int64_t to = std::min<std::int64_t>(m_crossings[i + 1].first - 1, x1);
        for (std::int64_t x = from; x <= to; ++x)
            mask[static_cast<std::size_t>(x - x0)] = 1;
    }
}

long long CVROIRegion::CountIn(int x0, int y0, int x1, int y1) const
{
    std::vector<unsigned char> mask;
    long long count = 0;
    for (int y = y0; y <= y1; ++y) {
        FillRow(y, x0, x1, mask);
        count += std::count(mask.begin(), mask.end(), static_cast<unsigned char>(1));
    }
    return count;
}
