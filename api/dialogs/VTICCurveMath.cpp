#include "api/dialogs/VTICCurveMath.h"

#include "api/annotation/PolygonPixels.h"
#include "api/annotation/RegionPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwctype>

namespace vticcurvemath {

double Sample(const TICPixels& p, int x, int y)
{
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x);
    if (p.samplesPerPixel >= 3) {
        const auto* rgb = static_cast<const std::uint8_t*>(p.data) + index * static_cast<size_t>(p.samplesPerPixel);
        return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
    }
    if (p.bitsAllocated == 16) {
        if (p.pixelRepresentation == 1)
            return static_cast<const std::int16_t*>(p.data)[index];
        return static_cast<const std::uint16_t*>(p.data)[index];
    }
    if (p.pixelRepresentation == 1)
        return static_cast<const std::int8_t*>(p.data)[index];
    return static_cast<const std::uint8_t*>(p.data)[index];
}

template <typename T>
double SumOf(const T* row, int from, int to)
{
    double sum = 0;
    for (int x = from; x <= to; ++x)
        sum += row[x];
    return sum;
}

// The sum of pixels from..to of row y, read as the image stores them.
double RowSum(const TICPixels& p, int y, int from, int to)
{
    const size_t start = static_cast<size_t>(y) * static_cast<size_t>(p.width);
    if (p.samplesPerPixel >= 3) {
        double sum = 0;
        for (int x = from; x <= to; ++x)
            sum += Sample(p, x, y);
        return sum;
    }
    if (p.bitsAllocated == 16)
        return p.pixelRepresentation == 1 ? SumOf(static_cast<const std::int16_t*>(p.data) + start, from, to)
                                          : SumOf(static_cast<const std::uint16_t*>(p.data) + start, from, to);
    return p.pixelRepresentation == 1 ? SumOf(static_cast<const std::int8_t*>(p.data) + start, from, to)
                                      : SumOf(static_cast<const std::uint8_t*>(p.data) + start, from, to);
}

} // namespace vticcurvemath

bool CVTICCurveMath::RegionMean(const TICPixels& pixels, const TICRegion& region, double& mean)
{
    if (pixels.data == nullptr || pixels.width <= 0 || pixels.height <= 0)
        return false;
    double sum = 0;
    long long count = 0;
    if (region.kind == 16 || region.kind == 17) {
        // The pixels the region's statistics count, at any zoom it was drawn at.
        const auto& a = region.first;
        const auto& b = region.second;
        const CVRegionPixels shape = region.kind == 16 ? CVRegionPixels::Rectangle(a[0], a[1], b[0], b[1])
                                                       : CVRegionPixels::Ellipse(a[0], a[1], b[0], b[1]);
        const int y0 = std::max(shape.Top(), 0), y1 = std::min(shape.Bottom(), pixels.height - 1);
        for (int y = y0; y <= y1; ++y) {
            int from = 0, to = -1;
            if (!shape.Row(y, from, to))
                continue;
            from = std::max(from, 0);
            to = std::min(to, pixels.width - 1);
            if (from <= to) {
                sum += vticcurvemath::RowSum(pixels, y, from, to);
                count += to - from + 1;
            }
        }
    } else {
        // The pixels the freehand region's statistics count: centres inside the outline as drawn.
        const CVPolygonPixels shape(region.outline);
        // Only the part of the box over the image is visited, so a region far outside costs nothing.
        for (int y = std::max(shape.Top(), 0); y <= std::min(shape.Bottom(), pixels.height - 1); ++y)
            for (const auto& [first, last] : shape.Runs(y)) {
                const int from = std::max(first, 0), to = std::min(last, pixels.width - 1);
                if (from <= to) {
                    sum += vticcurvemath::RowSum(pixels, y, from, to);
                    count += to - from + 1;
                }
            }
    }
    if (count == 0)
        return false;
    mean = sum / static_cast<double>(count);
    return true;
}

double CVTICCurveMath::CursorMean(const TICPixels& pixels, int x, int y)
{
    if (pixels.data == nullptr)
        return 0;
    double sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < pixels.width && py < pixels.height)
                sum += vticcurvemath::Sample(pixels, px, py);
        }
    }
    return sum / 9.0;
}

bool CVTICCurveMath::ComputeScale(const std::vector<const std::vector<double>*>& curves, int base, TICScale& scale)
{
    float minimum = 1e8f, maximum = -1e8f;
    bool seen = false;
    for (const std::vector<double>* values : curves) {
        if (values == nullptr || values->empty())
            return false;
        for (const double v : *values) {
            minimum = std::min(minimum, static_cast<float>(v));
            maximum = std::max(maximum, static_cast<float>(v));
            seen = true;
        }
    }
    if (!seen || base <= 0)
        return false;
    scale.rawMinimum = minimum;
    scale.rawMaximum = maximum;
    // Rounded down to 10 and not clamped: curves of any range stay inside the pane.
    scale.minimum = 10.0f * std::floor(minimum / 10.0f);
    scale.step = static_cast<float>(base) *
                 (std::trunc((maximum - scale.minimum) / 10.0f / static_cast<float>(base)) + 1.0f);
    scale.maximum = scale.minimum + 10.0f * scale.step;
    return true;
}

double CVTICCurveMath::CursorStep(double minimum, double maximum)
{
    return 5.0 * (std::trunc((maximum - minimum) / 50.0) + 1.0);
}

int CVTICCurveMath::ImageSeconds(const std::vector<CString>& times, int index, int count)
{
    if (times.empty() || index <= 0 || index >= count || index >= static_cast<int>(times.size()))
        return 0;
    auto seconds = [](const CString& text, int& out) {
        int digits[6];
        int n = 0;
        for (int i = 0; i < text.GetLength() && n < 6; ++i) {
            const wchar_t c = text[i];
            if (c == L'.')
                break;
            if (std::iswdigit(c))
                digits[n++] = c - L'0';
        }
        if (n < 6)
            return false;
        out = (digits[0] * 10 + digits[1]) * 3600 + (digits[2] * 10 + digits[3]) * 60 + digits[4] * 10 + digits[5];
        return true;
    };
    int start = 0, at = 0;
    if (!seconds(times[0], start) || !seconds(times[static_cast<size_t>(index)], at))
        return 0;
    return at - start;
}

bool CVTICCurveMath::WriteCSV(const CString& path, const std::vector<TICCurveColumn>& curves, int first, int end)
{
    FILE* file = std::fopen(CStringA(path).GetString(), "w");
    if (file == nullptr)
        return false;
    std::fputs("Export Time Intensity Curve\n\n", file);
    std::fputs("slice#,,", file);
    for (size_t i = 0; i < curves.size(); ++i)
        std::fprintf(file, "%5d, ", static_cast<int>(i) + 1);
    std::fputs("\n\n", file);
    for (int i = first; i < end; ++i) {
        std::fprintf(file, "%d,,", i + 1);
        for (const TICCurveColumn& c : curves) {
            if (c.values == nullptr)
                continue;
            const double v = i >= 0 && i < static_cast<int>(c.values->size()) ? (*c.values)[static_cast<size_t>(i)] : 0.0;
            std::fprintf(file, "%.2f,", v);
        }
        std::fputs("\n", file);
    }
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

int CVTICCurveMath::ValueY(double value, double minimum, double maximum, int bottom, int height)
{
    if (maximum == minimum)
        return bottom - height / 2;
    return bottom - static_cast<int>(std::trunc((value - minimum) / (maximum - minimum) * height + 0.5));
}
