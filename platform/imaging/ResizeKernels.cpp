/*
 * Resizes 8-bit pictures by nearest neighbour and by a four-tap cubic filter. Both entry points
 * validate first, then build one table of source positions per axis, so the pixel loops look up
 * indices and weights instead of computing them. The tables hold indices already limited to the
 * source, which is why those loops read without bounds checks. Row offsets are formed in 64 bits,
 * so large pictures do not overflow int.
 */
#include "imaging/Resize.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {
namespace resizekernels {

bool ValidResize(const void* src, int srcWidth, int srcHeight, int srcStep, const void* dst, int dstWidth,
                 int dstHeight, int dstStep, int channels)
{
    if (src == nullptr || dst == nullptr || srcWidth < 1 || srcHeight < 1 || dstWidth < 1 || dstHeight < 1)
        return false;
    if (channels != 1 && channels != 3 && channels != 4)
        return false;
    // The products are formed in 64 bits, so a huge width cannot wrap and pass. Widths are at
    // least 1 here, so a zero or negative step fails too.
    return srcStep >= static_cast<long long>(srcWidth) * channels && dstStep >= static_cast<long long>(dstWidth) * channels;
}

std::vector<int> NearestTaps(int srcLength, int dstLength)
{
    std::vector<int> taps(static_cast<std::size_t>(dstLength));
    const double scale = static_cast<double>(srcLength) / dstLength;
    // Shrinking 4 to 2 gives positions 1.0 and 3.0, so pixels 1 and 3; growing 2 to 4 gives 0, 0,
    // 1, 1. The cap covers a product that rounds up to srcLength.
    for (int d = 0; d < dstLength; ++d)
        taps[static_cast<std::size_t>(d)] = std::min(static_cast<int>((d + 0.5) * scale), srcLength - 1);
    return taps;
}

struct CubicTap {
    int index[4];
    float weight[4];
};

std::vector<CubicTap> CubicTaps(int srcLength, int dstLength)
{
    std::vector<CubicTap> taps(static_cast<std::size_t>(dstLength));
    const double scale = static_cast<double>(srcLength) / dstLength;
    for (int d = 0; d < dstLength; ++d) {
        const double s = (d + 0.5) * scale - 0.5;
        // floor, unlike a plain cast, keeps t from going negative left of the first centre:
        // growing 2 to 4, d = 0 gives s = -0.25, base -1 and t = 0.75.
        const int base = static_cast<int>(std::floor(s));
        const double t = s - base;
        CubicTap& tap = taps[static_cast<std::size_t>(d)];
        // The weights sum to 1 for any t, so flat areas keep their value; t = 0.5 gives -0.0625,
        // 0.5625, 0.5625, -0.0625.
        const double w[4] = {((-0.5 * t + 1.0) * t - 0.5) * t, (1.5 * t - 2.5) * t * t + 1.0,
                             ((-1.5 * t + 2.0) * t + 0.5) * t, (0.5 * t - 0.5) * t * t};
        for (int k = 0; k < 4; ++k) {
            // Taps beyond an edge repeat the edge pixel: base -1 with srcLength 2 yields indices
            // 0, 0, 0, 1.
            tap.index[k] = std::clamp(base - 1 + k, 0, srcLength - 1);
            tap.weight[k] = static_cast<float>(w[k]);
        }
    }
    return taps;
}

} // namespace resizekernels

bool ResizeNearest8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                     int dstWidth, int dstHeight, int dstStep, int channels)
{
    if (!resizekernels::ValidResize(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep, channels))
        return false;
    const auto columns = resizekernels::NearestTaps(srcWidth, dstWidth);
    const auto rows = resizekernels::NearestTaps(srcHeight, dstHeight);
    for (int y = 0; y < dstHeight; ++y) {
        const std::uint8_t* from = src + static_cast<long long>(rows[static_cast<std::size_t>(y)]) * srcStep;
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        for (int x = 0; x < dstWidth; ++x)
            for (int c = 0; c < channels; ++c)
                *to++ = from[static_cast<long long>(columns[static_cast<std::size_t>(x)]) * channels + c];
    }
    return true;
}

bool ResizeCubic8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStep, int channels)
{
    if (!resizekernels::ValidResize(src, srcWidth, srcHeight, srcStep, dst, dstWidth, dstHeight, dstStep, channels))
        return false;
    const auto columns = resizekernels::CubicTaps(srcWidth, dstWidth);
    const auto rows = resizekernels::CubicTaps(srcHeight, dstHeight);
    const std::size_t values = static_cast<std::size_t>(dstWidth) * channels;
    std::vector<float> sum(values);
    for (int y = 0; y < dstHeight; ++y) {
        // The four weighted source rows accumulate here, so the previous output row must be
        // cleared first.
        std::fill(sum.begin(), sum.end(), 0.0F);
        const auto& rowTap = rows[static_cast<std::size_t>(y)];
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t* from = src + static_cast<long long>(rowTap.index[k]) * srcStep;
            const float rw = rowTap.weight[k];
            float* out = sum.data();
            for (const auto& tap : columns) {
                for (int c = 0; c < channels; ++c) {
                    float v = 0.0F;
                    for (int j = 0; j < 4; ++j)
                        v += tap.weight[j] * from[static_cast<long long>(tap.index[j]) * channels + c];
                    *out++ += rw * v;
                }
            }
        }
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        // The negative weights can push a sum outside 0..255, and casting such a float to a byte
        // is undefined, so the clamp comes first. Adding 0.5 turns the truncation into rounding.
        for (std::size_t i = 0; i < values; ++i)
            to[i] = static_cast<std::uint8_t>(std::clamp(sum[i] + 0.5F, 0.0F, 255.0F));
    }
    return true;
}

} // namespace imaging
