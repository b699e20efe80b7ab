// The tables of a transfer function, one entry per value, built from its lines and colours.
#include "api/render3d/VOTFParam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace votfparamtables {

// A stored point value as a table value: truncated toward zero, far values held at a bound
// no table reaches, so that index sums cannot overflow.
long long TruncatedValue(double value)
{
    // A NaN passes through std::clamp unchanged, so it is caught first and counts as value 0. The
    // clamp has to come before the cast, because converting a double outside the range of long
    // long is undefined.
    constexpr double bound = 1e12;
    if (std::isnan(value))
        return 0;
    return static_cast<long long>(std::clamp(value, -bound, bound));
}

} // namespace votfparamtables

// Fills four floats per value: a 1 marking that the value lies between two colours, then blue,
// green and red. A pair of neighbouring colours covers the half-open range from the first position
// up to, but not including, the second. With m_minValue -100 and colours at 0 (blue 0) and 10
// (blue 1), entries 100 to 109 are filled and entry 105 gets blue 0.5. Values outside the pairs
// stay zero in all four floats. A pair in descending order paints nothing, so m_colors must be
// sorted by position.
void CVOTFParam::MakeColor()
{
    float* table = m_color.get();
    std::fill(table, table + 4 * static_cast<size_t>(m_tableLength), 0.0f);
    for (size_t k = 0; k + 1 < m_colors.size(); ++k) {
        const _OTFCOLORINFO& p = *m_colors[k];
        const _OTFCOLORINFO& q = *m_colors[k + 1];
        const long long a = static_cast<long long>(p.position) - m_minValue;
        const long long b = static_cast<long long>(q.position) - m_minValue;
        // Two colours at one position make a hard step; without this test the span would be zero
        // and the divisions below would fail.
        if (a == b)
            continue;
        const double span = static_cast<double>(b - a);
        const double blue = (q.blue - p.blue) / span;
        const double green = (q.green - p.green) / span;
        const double red = (q.red - p.red) / span;
        const long long end = std::min<long long>(b, m_tableLength);
        // The loop is clipped to the table, but step is still measured from a, so a range that
        // starts below the table enters it with the colour it has already reached.
        for (long long i = std::max<long long>(a, 0); i < end; ++i) {
            const double step = static_cast<double>(i - a);
            float* entry = table + 4 * i;
            entry[0] = 1.0f;
            entry[1] = static_cast<float>(p.blue + blue * step);
            entry[2] = static_cast<float>(p.green + green * step);
            entry[3] = static_cast<float>(p.red + red * step);
        }
    }
}

// Lays the opacity lines over each other, keeping the highest opacity per value. With m_minValue
// 0, points at 0, 10, 20 and 30, a plateau of 0.8 and end points at 0, entry 5 gets 0.4, entries
// 10 to 19 get 0.8 and entry 25 gets 0.4. The value of the last point is not painted.
void CVOTFParam::MakeAlpha()
{
    using votfparamtables::TruncatedValue;
    float* table = m_opacity.get();
    std::fill(table, table + m_tableLength, 0.0f);
    for (const auto& line : m_lines) {
        const int count = line->line.GetNumPoint();
        if (line->Disable != 0 || count < 2)
            continue;
        // The points are copied because the second and third take the plateau opacity of the
        // current shade mode, which must not change the stored line.
        std::vector<CVPoint3D<double>> points;
        points.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            points.push_back(line->line.GetPointAt(i));
        const double plateau = m_shadeMode == 1 ? line->ShadedOpacity : line->UnShadedOpacity;
        for (size_t i = 1; i < std::min<size_t>(3, points.size()); ++i)
            points[i].y = plateau;
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const long long p = TruncatedValue(points[k].x) - m_minValue;
            const long long q = TruncatedValue(points[k + 1].x) - m_minValue;
            if (p == q)
                continue;
            const double slope = (points[k + 1].y - points[k].y) / static_cast<double>(q - p);
            const long long end = std::min<long long>(q, m_tableLength);
            for (long long i = std::max<long long>(p, 0); i < end; ++i) {
                const float opacity = static_cast<float>(points[k].y + slope * static_cast<double>(i - p));
                table[i] = std::max(table[i], opacity);
            }
        }
    }
}

// Builds, for shade mode 0, a brightness factor per value as the mean of the ramps of the enabled
// lines. A line acts between its first and fourth points, hence the need for four. In other modes
// the table is left untouched, and MakeColorTable does not read it.
void CVOTFParam::MakeWindowing()
{
    using votfparamtables::TruncatedValue;
    if (m_shadeMode != 0)
        return;
    float* table = m_windowing.get();
    std::fill(table, table + m_tableLength, 0.0f);
    std::vector<int> counts(static_cast<size_t>(m_tableLength), 0);
    for (const auto& line : m_lines) {
        if (line->Disable != 0 || line->line.GetNumPoint() < 4)
            continue;
        const long long a = TruncatedValue(line->line.GetPointAt(0).x);
        const long long b = TruncatedValue(line->line.GetPointAt(3).x);
        const long long c = line->UnShadedWindowingLevel;
        const long long w = line->UnShadedWindowingWidth;
        const long long h = w / 2;
        const long long first = std::max({a, c - h, static_cast<long long>(m_minValue)});
        const long long end = std::min(b, static_cast<long long>(m_minValue) + m_tableLength);
        for (long long v = first; v < end; ++v) {
            float gain = 1.0f;
            // Up to c + h the gain climbs, above it stays 1. With level 40 and width 400, value
            // -160 gives 0, value 40 gives 0.5 and value 240 gives 1. A width of zero or less has
            // no ramp, and skipping here avoids dividing by it.
            if (v <= c + h) {
                if (w <= 0)
                    continue;
                gain = static_cast<float>(v - c + h) / static_cast<float>(w);
                // A gain of zero is not counted, so it does not pull down the mean where another
                // line overlaps.
                if (gain == 0.0f)
                    continue;
            }
            const size_t index = static_cast<size_t>(v - m_minValue);
            table[index] += gain;
            ++counts[index];
        }
    }
    for (int i = 0; i < m_tableLength; ++i) {
        if (counts[static_cast<size_t>(i)] > 0)
            table[i] /= static_cast<float>(counts[static_cast<size_t>(i)]);
    }
}

// Combines the tables into the final one, so MakeColor, MakeAlpha and, in shade mode 0,
// MakeWindowing must have run before. Colour and coverage are multiplied by the squared opacity:
// opacity 0.5 with red 0.8 gives 0.25 in the first float and 0.2 for red. Windowing then scales
// the three colours but not the first float.
void CVOTFParam::MakeColorTable()
{
    m_updateFlag = 1;
    float* out = m_final.get();
    const float* color = m_color.get();
    // The bounds start at opposite extremes so that the first non-zero entry sets both; if there
    // is none, they keep these start values.
    m_otfMin = kNoValue;
    m_otfMax = -kNoValue;
    for (int i = 0; i < m_tableLength; ++i) {
        const float square = m_opacity[i] * m_opacity[i];
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = square * color[4 * i + c];
        if (m_shadeMode == 0) {
            for (int c = 1; c < 4; ++c)
                out[4 * i + c] *= m_windowing[i];
        }
        // The test reads the first float, so a value that windowing turned black still counts
        // towards the range.
        if (out[4 * i] != 0.0f) {
            m_otfMin = std::min(m_otfMin, m_minValue + i);
            m_otfMax = std::max(m_otfMax, m_minValue + i);
        }
    }
}

// Rebuilds the colours, which drops an earlier highlight, then paints first to last inclusive in
// pure blue. The first float is set too, so values outside the colour list can show.
// MakeColorTable must follow for the final table to change.
void CVOTFParam::MakeSegmentColor(int first, int last)
{
    MakeColor();
    for (long long i = std::max(first, 0); i <= last && i < m_tableLength; ++i) {
        float* entry = m_color.get() + 4 * i;
        entry[0] = 1.0f;
        entry[1] = 1.0f;
        entry[2] = 0.0f;
        entry[3] = 0.0f;
    }
}

// Expects at least m_tableLength colours. Bits 16 to 23 go to the float MakeColor uses for blue
// and the low byte to red; 0x00FF8000 gives blue 1, green about 0.5 and red 0. The top byte is
// ignored.
void CVOTFParam::MakeCustomColor(const std::uint32_t* colors)
{
    for (int i = 0; i < m_tableLength; ++i) {
        const std::uint32_t color = colors[i];
        float* entry = m_color.get() + 4 * i;
        entry[0] = 1.0f;
        entry[1] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
        entry[2] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
        entry[3] = static_cast<float>(color & 0xFF) / 255.0f;
    }
}

// Inserts before the first colour with a greater position and returns the index, which keeps a
// sorted list sorted. A colour at an occupied position goes after those already there: 50 added to
// 0, 50, 100 lands at index 2.
int CVOTFParam::AddSortingColor(const _OTFCOLORINFO& color)
{
    const auto at = std::find_if(m_colors.begin(), m_colors.end(),
                                 [&color](const auto& held) { return held->position > color.position; });
    const auto placed = m_colors.insert(at, std::make_unique<_OTFCOLORINFO>(color));
    return static_cast<int>(placed - m_colors.begin());
}

// Appends without sorting, so callers must add colours in ascending position for MakeColor to
// paint between them.
void CVOTFParam::AddColorInfo(float red, float green, float blue, float first, int position)
{
    auto color = std::make_unique<_OTFCOLORINFO>();
    color->first = first;
    color->blue = blue;
    color->green = green;
    color->red = red;
    color->position = position;
    m_colors.push_back(std::move(color));
}

// Here 0 clears both lists, 1 the lines and 2 the colours. The tables keep their contents until
// they are built again.
void CVOTFParam::ClearOTFLine(int what)
{
    if (what == 0 || what == 1)
        m_lines.clear();
    if (what == 0 || what == 2)
        m_colors.clear();
}
