/*
 * Filters a run of ECG samples in place: a two-pass baseline removal, a symmetric low-pass and a
 * recursive notch. Each method refuses bad arguments with 0 before touching the samples, computes
 * into a work buffer and saturates on the way back. No state outlives a call, so a signal passed
 * in pieces starts afresh with each piece.
 */
#include "ecg/VyxREFilter.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The limits are tested before the cast, as converting a double outside the range of short is
// undefined: 40000 becomes 32767.
short SaturateFilterOutput(double value)
{
    if (value >= std::numeric_limits<short>::max())
        return std::numeric_limits<short>::max();
    if (value <= std::numeric_limits<short>::min())
        return std::numeric_limits<short>::min();
    return static_cast<short>(value);
}

// Taps as the filters were designed; both sets sum to one.
constexpr double kLowpassTaps11[11] = {
    0.0001457967885750735, 0.01167807476601493, 0.05109171906844705, 0.1225992792589286,
    0.1985764491387546,    0.2318173619585595,  0.1985764491387546,  0.1225992792589286,
    0.05109171906844705,   0.01167807476601493, 0.0001457967885750735};
constexpr double kLowpassTaps5[5] = {0.000364903978156086, 0.2095358475710793, 0.5801984969015291,
                                     0.2095358475710793, 0.000364903978156086};

} // namespace

int VyxREFilter::HighpassFilter(short* samples, int count, int type)
{
    static constexpr int32_t divisors[3] = {2474, 825, 247};
    if (type < 0 || type > 2 || samples == nullptr || count < 1)
        return 0;
    const int32_t k = divisors[type];
    // Four fractional bits; 64-bit sums so a long run of extreme samples cannot overflow.
    std::vector<int32_t> work(static_cast<size_t>(count));
    // acc is the slow baseline in sixteenths and moves by y / k per sample, so a larger divisor
    // follows more slowly. Starting at the first sample avoids a jump: a constant 100 gives acc
    // 1600, y 0 and output 0.
    int64_t acc = int64_t(samples[0]) * 16;
    int64_t y = 0;
    for (int i = 0; i < count; ++i) {
        acc += y / k;
        y = int64_t(samples[i]) * 16 - acc;
        work[i] = static_cast<int32_t>(y / 16);
    }
    // The second pass runs from the end backwards, which largely undoes the phase shift of the
    // first.
    acc = int64_t(work[count - 1]) * 16;
    y = 0;
    for (int i = count - 1; i >= 0; --i) {
        acc += y / k;
        y = int64_t(work[i]) * 16 - acc;
        samples[i] = SaturateFilterOutput(static_cast<double>(y / 16));
    }
    return 1;
}

int VyxREFilter::LowpassFilter(short* samples, int count, int type)
{
    if (type < 0 || type > 1 || samples == nullptr || count < 1)
        return 0;
    const double* taps = type == 0 ? kLowpassTaps11 : kLowpassTaps5;
    const int n = type == 0 ? 11 : 5;
    const int m = count < n ? count : n;
    // A separate buffer is needed because later sums still read earlier input samples.
    std::vector<double> work(static_cast<size_t>(count));
    // The warm-up sums j terms, not j + 1: the first output is 0 and x[0] enters no sum.
    for (int j = 0; j < count; ++j) {
        const int terms = j < m ? j : n;
        double s = 0.0;
        for (int k = 0; k < terms; ++k)
            s += taps[k] * samples[j - k];
        work[j] = std::trunc(s + 0.5);
    }
    for (int j = 0; j < count; ++j)
        samples[j] = SaturateFilterOutput(work[j]);
    return 1;
}

int VyxREFilter::NotchFilter(short* samples, int count, int type, int samplingRate)
{
    if (type != 0 || samples == nullptr || count < 1 || samplingRate <= 0)
        return 0;
    if (count < 3)
        return 1;
    const double omega = 376.99104 / samplingRate;
    const double q = std::cos(omega);
    const double r = 0.8999999761581421;
    const double e = 0.01000000476837215;
    const double g = r + e / (2.0 * (std::fabs(q) + 1.0));
    // b1 puts the zeros at angle omega; a1 and a2, which is r squared, put the poles at the same
    // angle with radius r. Keeping r below 1 keeps the recursion stable.
    const double b1 = -2.0 * q * g;
    const double a1 = -2.0 * q * r;
    const double a2 = 0.8099999570846563;
    std::vector<double> work(static_cast<size_t>(count - 2));
    double y1 = 0.0, y2 = 0.0;
    for (int n = 0; n + 2 < count; ++n) {
        // Output n needs inputs n to n + 2, so the last two samples stay unfiltered. y1 and y2
        // carry the untruncated result, which keeps rounding out of the recursion.
        const double y = g * (double(samples[n]) + samples[n + 2]) + b1 * samples[n + 1] - a1 * y1 - a2 * y2;
        work[n] = std::trunc(y);
        y2 = y1;
        y1 = y;
    }
    for (int n = 0; n + 2 < count; ++n)
        samples[n] = SaturateFilterOutput(work[n]);
    return 1;
}
