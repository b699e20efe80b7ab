/*
 * Turns a transfer function into lookup tables and reads colours, transparency and lighting back
 * from them. SetDensityRange comes first, since it drops the old tables and sizes the integrated
 * one; MakePreIntTable then fills that with running sums, and Make2DTable composites each pair of
 * densities separately. Lighting is independent of the densities: the constructor lays out the
 * rows of quantized directions, MakeShadeTable computes an intensity for each, and Shading looks
 * one up by gradient.
 */
#include "api/render3d/VShader.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"
#include "api/framework/ZeltoTrace.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

std::uint32_t PackColour(const SHADE_COLOR& c)
{
    // Clamping comes before the cast because a float outside the integer's range has no defined
    // conversion. The fraction is cut off, so 0.5 becomes 127. GetColorLum2D unpacks in the same
    // order, opacity in the lowest byte.
    auto lane = [](float v) { return static_cast<std::uint32_t>(std::clamp(v * 255.0f, 0.0f, 255.0f)); };
    return lane(c.a) | lane(c.b) << 8 | lane(c.g) << 16 | lane(c.r) << 24;
}

} // namespace

CVShader::CVShader() : m_shade(kShadeEntries, 0.0f)
{
    InitNormalTables();
}

CVShader::~CVShader()
{
    DestroyMemory();
}

void CVShader::DestroyMemory()
{
    m_table2D.clear();
    m_table2D.shrink_to_fit();
    m_table.clear();
    m_table.shrink_to_fit();
}

void CVShader::SetDensityRange(int minimum, int maximum)
{
    DestroyMemory();
    m_min = minimum;
    m_max = maximum;
    // One entry more than there are densities: the first stands for minimum - 1 and stays zero, so
    // a difference that starts at the minimum needs no special case. A range of 0 to 255 takes 257
    // entries.
    if (maximum >= minimum)
        m_table.assign(static_cast<size_t>(maximum - minimum) + 2, SHADE_COLOR{});
}

int CVShader::Clamp(int v) const
{
    return std::clamp(v, m_min, m_max);
}

int CVShader::MakePreIntTable(const SHADE_COLOR* transfer, const CVMatrix4D* /*unused*/, int windowMode,
                              int windowWidth, int windowCentre, double exponent)
{
    if (transfer == nullptr)
        return 0;
    if (m_table.empty()) {
        ZeltoTraceEx(L"CVShader::MakePreIntTable Init Error: no density range\n");
        return 0;
    }
    const int low = windowCentre - windowWidth / 2;
    const int high = low + windowWidth;
    m_table[0] = SHADE_COLOR{};
    for (int v = m_min; v <= m_max; ++v) {
        const SHADE_COLOR& f = transfer[v - m_min];
        const float corrected = static_cast<float>(1.0 - std::pow(1.0 - f.a, exponent));
        // The colours are scaled by the same ratio as the opacity: a = 0.5 with exponent 2 gives
        // 0.75, so k = 1.5. Zero opacity would divide by zero and keeps its colours instead.
        const float k = f.a != 0.0f ? corrected / f.a : 1.0f;
        float w = 1.0f;
        // The window dims only the colours, never the opacity. Width 100 at centre 50 ramps from 0
        // to 100, so density 25 weighs 0.25; width 0 is a hard step at the centre.
        if (windowMode == 0) {
            if (windowWidth == 0)
                w = v < windowCentre ? 0.0f : 1.0f;
            else
                w = v <= low ? 0.0f : v > high ? 1.0f : static_cast<float>(v - low) / static_cast<float>(windowWidth);
        }
        const SHADE_COLOR step{corrected, w * k * f.b, w * k * f.g, w * k * f.r};
        m_table[TIndex(v)] = m_table[TIndex(v) - 1] + step;
    }
    return 1;
}

void CVShader::MakeOpacityCorrectedTable(const SHADE_COLOR* source, SHADE_COLOR* destination, int count,
                                         double samples)
{
    for (int v = 0; v < count; ++v) {
        const SHADE_COLOR& f = source[v];
        if (f.a == 0.0f) {
            destination[v] = SHADE_COLOR{};
            continue;
        }
        // Compositing this opacity the given number of times yields the original one: 0.75 over 2
        // samples becomes 0.5, and two layers of 0.5 let 0.25 through.
        const float corrected = static_cast<float>(1.0 - std::pow(1.0 - f.a, 1.0 / samples));
        const float k = corrected / f.a;
        destination[v] = SHADE_COLOR{corrected, k * f.b, k * f.g, k * f.r};
    }
}

void CVShader::GenAccelerationBuffer(const SHADE_COLOR* source, SHADE_COLOR* forward, SHADE_COLOR* backward,
                                     int length, int count, int direction)
{
    if (length < 1)
        return;
    // Direction 1 puts the lower density in front, 0 the higher one.
    auto composite = [direction](const SHADE_COLOR& lower, const SHADE_COLOR& upper) {
        return direction != 0 ? lower.Over(upper) : upper.Over(lower);
    };
    for (int start = 0; start < count; start += length) {
        // The last window may be shorter: 10 entries in windows of 4 end at 3, 7 and 9.
        const int end = std::min(start + length, count) - 1;
        forward[start] = source[start];
        for (int i = start + 1; i <= end; ++i)
            forward[i] = composite(forward[i - 1], source[i]);
        backward[end] = source[end];
        for (int i = end - 1; i >= start; --i)
            backward[i] = composite(source[i], backward[i + 1]);
    }
}

void CVShader::GetPreInt2D(int i, int j, const SHADE_COLOR* forward, const SHADE_COLOR* backward, int length,
                           SHADE_COLOR* out)
{
    *out = forward[i];
    // With length 1 both buffers hold the same single sample, which must not be composited twice.
    if (length > 1)
        *out = out->Over(backward[j]);
}

int CVShader::Make2DTable(const SHADE_COLOR* transfer)
{
    const int n = m_max - m_min + 1;
    if (transfer == nullptr || n < 1)
        return 0;
    if (n > kMax2DRange) {
        ZeltoTraceEx(L"CVShader::Make2DTable: a range of %d densities has no table of pairs\n", n);
        return 0;
    }
    std::vector<SHADE_COLOR> corrected, forward, backward;
    try {
        m_table2D.assign(static_cast<size_t>(n) * n, 0u);
        corrected.resize(static_cast<size_t>(n));
        forward.resize(static_cast<size_t>(n));
        backward.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        m_table2D.clear();
        ZeltoTraceEx(L"CVShader::Make2DTable: out of memory\n");
        return 0;
    }
    // The diagonal is a single density, so its colour needs no opacity correction.
    for (int v = 0; v < n; ++v)
        m_table2D[static_cast<size_t>(v) * n + v] = PackColour(transfer[v]);
    // An interval of d + 1 densities is the composite of the part up to its window's end and
    // the part from the next window's start, with windows of d + 1 densities.
    for (int d = 1; d < n; ++d) {
        const int length = d + 1;
        // Each density supplies one of d + 1 samples, so an interval of equal opacities keeps that
        // opacity however wide it is.
        MakeOpacityCorrectedTable(transfer, corrected.data(), n, length);
        for (int direction = 1; direction >= 0; --direction) {
            GenAccelerationBuffer(corrected.data(), forward.data(), backward.data(), length, n, direction);
            for (int v = 0; v + d < n; ++v) {
                SHADE_COLOR c = backward[static_cast<size_t>(v)];
                // An interval that starts on a window boundary is exactly one window, which
                // backward[v] already covers. Otherwise it spans two: with d = 2 and v = 4 the
                // windows are 3 to 5 and 6 to 8, so backward[4] holds 4 and 5 and forward[6] holds
                // 6.
                if (v % length != 0) {
                    const SHADE_COLOR& rest = forward[static_cast<size_t>(v + d)];
                    c = direction != 0 ? c.Over(rest) : rest.Over(c);
                }
                // Row b, column a: (v, v + d) has the lower density in front.
                const size_t at = direction != 0 ? static_cast<size_t>(v + d) * n + v : static_cast<size_t>(v) * n + v + d;
                m_table2D[at] = PackColour(c);
            }
        }
    }
    return 1;
}

int CVShader::GetPreIntTable(SHADE_COLOR* destination, int count) const
{
    if (m_table.empty() || count != m_max - m_min + 1)
        return 0;
    std::copy(m_table.begin(), m_table.begin() + count, destination);
    return 1;
}

SHADE_COLOR CVShader::GetIntegrated(int v) const
{
    return m_table.empty() ? SHADE_COLOR{} : m_table[TIndex(std::clamp(v, m_min - 1, m_max))];
}

SHADE_COLOR CVShader::GetColor(int a, int b) const
{
    if (m_table.empty())
        return SHADE_COLOR{};
    const int lo = Clamp(std::min(a, b));
    const int hi = Clamp(std::max(a, b));
    // Both ends count: 10 to 13 is T[13] - T[9] divided by 4. The order of a and b does not matter
    // here.
    return (m_table[TIndex(hi)] - m_table[TIndex(lo) - 1]) * (1.0f / static_cast<float>(hi - lo + 1));
}

SHADE_COLOR CVShader::GetColorLum2D(int a, int b) const
{
    if (m_table2D.empty())
        return SHADE_COLOR{};
    const size_t n = static_cast<size_t>(m_max - m_min + 1);
    const std::uint32_t packed = m_table2D[static_cast<size_t>(Clamp(b) - m_min) * n + static_cast<size_t>(Clamp(a) - m_min)];
    constexpr float kUnit = 1.0f / 255.0f;
    return SHADE_COLOR{static_cast<float>(packed & 0xFF) * kUnit, static_cast<float>(packed >> 8 & 0xFF) * kUnit,
                       static_cast<float>(packed >> 16 & 0xFF) * kUnit, static_cast<float>(packed >> 24) * kUnit};
}

int CVShader::IsTransparent(int a, int b) const
{
    if (m_table.empty())
        return 1;
    // The ends are not swapped as in GetColor, so a must not exceed b.
    return m_table[TIndex(Clamp(b))].a == m_table[TIndex(Clamp(a)) - 1].a ? 1 : 0;
}

SHADE_COLOR CVShader::NormalCoding(float value, int gx, int gy, int gz)
{
    auto lane = [value](int g) { return std::min(std::fabs(static_cast<float>(g)), 1e7f) * 1e-7f * value; };
    return SHADE_COLOR{value, lane(gz), lane(gy), lane(gx)};
}

int CVShader::GetDenom(int gx, int gy, int gz)
{
    return std::abs(gx) + std::abs(gy) + std::abs(gz);
}

// Lays the directions out as a diamond of rows, 1, 3 and so on up to 89 columns and back to 1,
// with two entries per column for the sign of z. That makes 2 * 3961 entries after the two
// reserved ones at 0 and 1, which is kShadeEntries; changing the radius means changing that count
// too.
void CVShader::InitNormalTables()
{
    int width = 1;
    int start = 2;
    for (int r = -kNormalRadius; r <= kNormalRadius; ++r) {
        const int half = (width - 1) / 2;
        m_rowCentre[r + kNormalRadius] = static_cast<short>(start + 2 * half);
        m_rowHalfWidth[r + kNormalRadius] = static_cast<short>(half);
        start += 2 * width;
        width += r < 0 ? 2 : -2;
    }
}

int CVShader::GetNormalIndexFromNormalVector(int gx, int gy, int gz, int denominator) const
{
    if (denominator <= 0)
        return 0;
    const float f = static_cast<float>(kNormalRadius) / static_cast<float>(denominator);
    const int row = std::clamp(static_cast<int>(std::lround(f * static_cast<float>(gy))), -kNormalRadius, kNormalRadius);
    const int half = m_rowHalfWidth[row + kNormalRadius];
    // Rounding row and column separately can leave the diamond: (1, 87, 0) with denominator 88
    // gives row 44 and column 1, but that row has only column 0. Without the clamp the index would
    // fall into a neighbouring row's entries.
    const int column = std::clamp(static_cast<int>(std::lround(f * static_cast<float>(gx))), -half, half);
    return m_rowCentre[row + kNormalRadius] + 2 * column + (gz < 0 ? 1 : 0);
}

SHADE_COLOR CVShader::Shading(const SHADE_COLOR& colour, int gx, int gy, int gz) const
{
    const int d = GetDenom(gx, gy, gz);
    // A gradient this small gives no usable direction, so the colour stays unlit.
    if (d <= m_gradientThreshold)
        return colour;
    const float i = m_shade[static_cast<size_t>(GetNormalIndexFromNormalVector(gx, gy, gz, d))];
    return SHADE_COLOR{colour.a, i * colour.b, i * colour.g, i * colour.r};
}

// Until this has run the intensities are zero and Shading turns colours above the threshold black.
// It has to run again when the view, light or material changes. The light is used as given, so the
// dot product is a cosine only for a unit vector.
int CVShader::MakeShadeTable(const CVMatrix4D& view, double zScale, const CVVect4D& light)
{
    const double k = std::fabs(zScale) > 0.001 ? 1.0 / zScale : 1.0;
    const double t1 = (m_material[0] - 30) * 0.01;
    const double t2 = (m_material[1] - 30) * 0.02;
    // Material values of 30 make both terms zero and leave weights of 0.2 ambient, 0.7 diffuse and
    // 0.1 specular, which add up to 1.
    const double boost = 1.0 + t2 * t2 * t2;
    const double ks = 0.1 * boost;
    const double kd = (0.7 + t1) * boost;
    const double ka = (0.2 - 0.8 * t1) * boost;
    m_shade[0] = m_shade[1] = 1.0f;
    for (int y = -kNormalRadius; y <= kNormalRadius; ++y) {
        const int half = m_rowHalfWidth[y + kNormalRadius];
        for (int x = -half; x <= half; ++x) {
            // The third coordinate puts the point on the octahedron |x| + |y| + |z| = 44, the
            // inverse of the projection in GetNormalIndexFromNormalVector.
            const int z = kNormalRadius - std::abs(x) - std::abs(y);
            for (int sign = 0; sign < 2; ++sign) {
                CVVect4D n = view * CVVect4D(x, y, (sign == 0 ? z : -z) * k, 0.0);
                // Two-sided light through the absolute value; a normal the view collapses is dark.
                const double d = n.Normalize() != 0 ? std::fabs(n.DotProduct(light)) : 0.0;
                const size_t at = static_cast<size_t>(m_rowCentre[y + kNormalRadius] + 2 * x + sign);
                m_shade[at] = static_cast<float>(ka + kd * d + ks * std::pow(d, 10.0));
            }
        }
    }
    return 1;
}
