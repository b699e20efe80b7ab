// The windowing table, the level's range rule and the drag rule.
#include "api/framework/VParamWindowing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace vparamwindowingtable {

// The largest drag step taken: four times it still fits an int after the acceleration.
constexpr long long kLargestDragStep = 100000000;

// Converting a double outside the int range is undefined, so the value is held to the int limits
// first. NaN fails to equal itself and becomes 0.
int TruncToInt(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

unsigned char ToGrey(double value)
{
    return value <= 0.0 ? 0 : value >= 255.0 ? 255 : static_cast<unsigned char>(value);
}

// Beyond 20 counts of movement the window moves four times as fast.
int Accelerate(int d)
{
    // The 60 joins the two slopes without a jump: 20 gives 20 and 21 gives 24.
    if (d > 20)
        return 4 * d - 60;
    if (d < -20)
        return 4 * d + 60;
    return d;
}

} // namespace vparamwindowingtable

// Fills the table in three parts: one grey below the window, a ramp inside it and one grey above.
// With level 40, width 80, no offset, no rescale and a range of 0 to 4095, lo is 0 and hi is 80;
// stored value 20 gets 20 * 255 / 80, cut to 63, at index 22.
void CVParamWindowing::UpdateWindowingTable()
{
    using namespace vparamwindowingtable;
    if (!m_table || m_tableLength <= 0)
        return;
    double level = m_level;
    double width = m_width;
    // The table is indexed by stored values, so the window is brought back to them: with slope 2
    // and intercept -1000, level 40 becomes 520 and width 400 becomes 200. The width uses the size
    // of the slope so that a negative one cannot turn it negative.
    if (InModalityUnits()) {
        level = TruncToInt((m_level - m_intercept) / m_slope);
        width = TruncToInt(m_width / std::fabs(m_slope));
    }
    // A width below one stored value would divide by zero: a step at the level.
    width = std::max(width, 1.0);
    const double lo = std::trunc(level - width * 0.5 - m_levelOffset + 0.5);
    const double hi = std::trunc(level + width * 0.5 - m_levelOffset + 0.5);
    // A window may reach past the stored range. The edge greys are then those the ramp has at the
    // range's ends: with minimum 0, level 0 and width 100, lo is -49 and the lower grey is 124,
    // not 0.
    const double loC = std::clamp(lo, double(m_minimum), double(m_maximum));
    const double hiC = std::clamp(hi, double(m_minimum), double(m_maximum));
    const unsigned char a = ToGrey(std::trunc((loC - lo) * 255.0 / width));
    const unsigned char c = ToGrey(std::trunc((hiC - lo) * 255.0 / width));
    const unsigned char below = m_invert != 0 ? c : a;
    const unsigned char above = m_invert != 0 ? a : c;
    // Table index of a stored value, kept inside the table.
    const long long length = m_tableLength;
    // The minimum sits at index 2 and the maximum at max - min + 2, which leaves two spare entries
    // at each end of a table of max - min + 5.
    auto index = [&](double v) { return std::clamp<long long>(static_cast<long long>(v) - m_minimum + 2, 0, length); };
    const long long rampStart = index(loC);
    const long long rampEnd = std::max(rampStart, index(hiC));
    unsigned char* table = m_table.get();
    std::fill(table, table + rampStart, below);
    for (long long i = rampStart; i < rampEnd; ++i) {
        const double v = static_cast<double>(i - 2 + m_minimum);
        const unsigned char r = ToGrey(std::trunc((v - lo) * 255.0 / width));
        table[i] = m_invert != 0 ? static_cast<unsigned char>(255 - r) : r;
    }
    std::fill(table + rampEnd, table + length, above);
}

// Accepts a level whose stored value lies in the range and otherwise moves it to the nearest
// bound. With slope -1, intercept 100 and a range of 0 to 255 the bounds are -155 and 100, so 200
// becomes 100.
int CVParamWindowing::SetWindowingLevel(int level)
{
    using namespace vparamwindowingtable;
    if (InModalityUnits()) {
        const int stored = TruncToInt((level - m_intercept) / m_slope);
        if (stored >= m_minimum && stored <= m_maximum) {
            m_level = level;
            return 0;
        }
        // A negative slope turns the bounds round.
        const int first = TruncToInt(m_minimum * m_slope + m_intercept);
        const int second = TruncToInt(m_maximum * m_slope + m_intercept);
        m_level = std::clamp(level, std::min(first, second), std::max(first, second));
        return 0;
    }
    m_level = std::clamp(level, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
    return 0;
}

// Unlike SetWindowingLevel, a level out of range goes to the middle and not to the nearest bound:
// 5000 over 0 to 4095 becomes 2047. The sum is taken in long long because two large bounds can
// overflow an int.
void CVParamWindowing::KeepStartingLevelInRange()
{
    using namespace vparamwindowingtable;
    if (InModalityUnits()) {
        const int stored = TruncToInt((m_level - m_intercept) / m_slope);
        if (stored > m_maximum || stored < m_minimum) {
            const long long sum = static_cast<long long>(TruncToInt(m_minimum * m_slope + m_intercept)) +
                                  TruncToInt(m_intercept + m_slope * m_maximum);
            m_level = static_cast<int>(sum / 2);
        }
        return;
    }
    if (m_level > m_maximum || m_level < m_minimum)
        m_level = static_cast<int>((static_cast<long long>(m_maximum) + m_minimum) / 2);
}

void CVParamWindowing::SetWindowingOffSet(POINT* offset)
{
    using namespace vparamwindowingtable;
    if (offset == nullptr)
        return;
    const long long dx = offset->x;
    const long long dy = offset->y;
    // One drag changes one value: the larger movement decides, and a tie goes to the level. The
    // sign of x is turned, so 30 to the right becomes -60 and a width of 400 drops to 340. The
    // width stays at 1 or more.
    if (std::llabs(dx) > std::llabs(dy)) {
        const int d = Accelerate(static_cast<int>(std::clamp<long long>(-dx, -kLargestDragStep, kLargestDragStep)));
        offset->x = d;
        m_width = static_cast<int>(std::max<long long>(static_cast<long long>(m_width) + d, 1));
        return;
    }
    const int d = Accelerate(static_cast<int>(std::clamp<long long>(dy, -kLargestDragStep, kLargestDragStep)));
    offset->y = d;
    // The sum is held to the int range before the cast, then SetWindowingLevel applies the range
    // rule. The point keeps the step as it was before that rule.
    SetWindowingLevel(static_cast<int>(std::clamp<long long>(static_cast<long long>(m_level) + d, INT_MIN, INT_MAX)));
}
