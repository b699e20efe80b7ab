/*
 * Works out the box of covered pixel indices once, at construction, and answers each row's run
 * from it. A rectangle's run is the box's full width, while an ellipse narrows it to the chord at
 * the row's centre.
 */
#include "api/annotation/RegionPixels.h"

#include <algorithm>
#include <cmath>

namespace regionpixels {

// The first and last index whose centre lies in [low, high].
void CentresWithin(double low, double high, int& first, int& last)
{
    // Centre i + 0.5 reaches low when i >= low - 0.5: 1.2 to 3.6 gives 1 to 3. Between two
    // centres, 1.6 to 2.4 gives first 2 and last 1, which Empty() reads as nothing covered.
    first = static_cast<int>(std::ceil(low - 0.5));
    last = static_cast<int>(std::floor(high - 0.5));
}

} // namespace regionpixels

CVRegionPixels::CVRegionPixels(bool elliptic, double x1, double y1, double x2, double y2)
    : m_elliptic(elliptic), m_x0(std::min(x1, x2)), m_y0(std::min(y1, y2)), m_x1(std::max(x1, x2)),
      m_y1(std::max(y1, y2))
{
    regionpixels::CentresWithin(m_x0, m_x1, m_left, m_right);
    regionpixels::CentresWithin(m_y0, m_y1, m_top, m_bottom);
    // A flat ellipse holds nothing.
    if (m_elliptic && (m_x1 <= m_x0 || m_y1 <= m_y0))
        m_right = m_left - 1;
}

CVRegionPixels CVRegionPixels::Rectangle(double x1, double y1, double x2, double y2)
{
    return CVRegionPixels(false, x1, y1, x2, y2);
}

CVRegionPixels CVRegionPixels::Ellipse(double x1, double y1, double x2, double y2)
{
    return CVRegionPixels(true, x1, y1, x2, y2);
}

bool CVRegionPixels::Row(int y, int& from, int& to) const
{
    if (Empty() || y < m_top || y > m_bottom)
        return false;
    if (!m_elliptic) {
        from = m_left;
        to = m_right;
        return true;
    }
    const double cx = (m_x0 + m_x1) / 2, rx = (m_x1 - m_x0) / 2;
    const double dy = (y + 0.5 - (m_y0 + m_y1) / 2) / ((m_y1 - m_y0) / 2);
    // Keeps the square root's argument from going negative.
    if (dy * dy > 1.0)
        return false;
    const double half = rx * std::sqrt(1.0 - dy * dy);
    regionpixels::CentresWithin(cx - half, cx + half, from, to);
    // Rounding must not carry a run outside the box.
    from = std::max(from, m_left);
    to = std::min(to, m_right);
    return from <= to;
}
