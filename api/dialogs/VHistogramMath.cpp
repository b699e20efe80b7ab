#include "api/dialogs/VHistogramMath.h"

#include "api/segmentation/VSegmentInfo.h"

#include <algorithm>
#include <cmath>

HistogramSelection CVHistogramMath::Select(const _SEG_INFO_HISTOGRAM& record, int first, int last)
{
    HistogramSelection s;
    s.lowest = last;
    s.highest = first;
    if (record.bins == nullptr || record.binCount <= 0)
        return s;
    const int from = std::max(first, record.low);
    const int to = std::min(last, record.low + record.binCount - 1);
    double sum = 0;
    bool any = false;
    for (int v = from; v <= to; ++v) {
        const long long n = record.bins[v - record.low];
        if (n <= 0)
            continue;
        if (!any) {
            s.lowest = v;
            any = true;
        }
        s.highest = v;
        s.count += n;
        sum += static_cast<double>(v) * static_cast<double>(n);
    }
    if (s.count == 0)
        return s;
    s.average = sum / static_cast<double>(s.count);
    double squares = 0;
    for (int v = from; v <= to; ++v) {
        const long long n = record.bins[v - record.low];
        if (n > 0)
            squares += static_cast<double>(n) * (v - s.average) * (v - s.average);
    }
    s.deviation = std::sqrt(squares / static_cast<double>(s.count));
    s.volume = static_cast<double>(s.count) * record.spacingX * record.spacingY * record.spacingZ;
    s.share = record.counted > 0 ? static_cast<double>(s.count) / record.counted * 100.0 : 0.0;
    return s;
}

int CVHistogramMath::TickStep(int span)
{
    const int d = span / 5;
    struct Rule {
        int least, divisor, step;
    };
    static constexpr Rule kRules[] = {{1000, 5000, 1000}, {500, 2500, 500}, {200, 1000, 200}, {100, 500, 100},
                                      {50, 250, 50},      {20, 100, 20},    {10, 50, 10}};
    for (const Rule& r : kRules) {
        if (d >= r.least)
            return std::max(1, span / r.divisor) * r.step;
    }
    return 10;
}

double CVHistogramMath::Scaled(int mode, double count)
{
    if (count <= 0)
        return 0;
    if (mode == 1)
        return std::sqrt(count);
    if (mode == 2)
        return std::log10(count);
    return count;
}

int CVHistogramMath::BarHeight(int mode, double count, double reference, int height)
{
    const double top = Scaled(mode, reference);
    if (top <= 0 || height <= 0)
        return 0;
    return std::min(height, static_cast<int>(std::lround(Scaled(mode, count) * height / top)));
}

int CVHistogramMath::ColumnOf(int value, int minValue, int span, int left, int width)
{
    if (span <= 0)
        return left + width / 2;
    return left + static_cast<int>(std::lround(static_cast<double>(value - minValue) * width / span));
}

int CVHistogramMath::ValueAt(int x, int minValue, int span, int left, int width, bool round)
{
    if (span <= 0 || width <= 0)
        return minValue;
    const double perValue = static_cast<double>(width) / span;
    return static_cast<int>((x - left) / perValue + (round ? 0.5 : 0.0) + minValue);
}
