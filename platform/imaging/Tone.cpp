/*
 * Converts 8-bit pictures pixel by pixel between RGB, grey and YUV, applies a gamma curve, and
 * counts byte values. The conversions share one argument check and one rounding helper, and walk
 * rows by step, so padding after a row is neither read nor written. Each function returns before
 * its first write when the check fails. No state is kept between calls.
 */
#include "imaging/Tone.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace imaging {
namespace tone_impl {

bool Valid(const void* src, int srcStep, const void* dst, int dstStep, int width, int height, int srcChannels,
           int dstChannels)
{
    // The channel counts differ per side because grey output needs one byte per pixel where its
    // source needs three. The 64-bit products cannot wrap for a large width.
    return src != nullptr && dst != nullptr && width > 0 && height > 0 &&
           srcStep >= static_cast<long long>(width) * srcChannels && dstStep >= static_cast<long long>(width) * dstChannels;
}

inline std::uint8_t Saturate(double v)
{
    // Rounds before clamping, and clamps before narrowing, so 255.6 becomes 256 and then 255
    // rather than wrapping to 0; -3.2 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace tone_impl

bool RGBToGray8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height)
{
    if (!tone_impl::Valid(src, srcStep, dst, dstStep, width, height, 3, 1))
        return false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = src + static_cast<long long>(y) * srcStep;
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        // The three weights sum to 1, so white stays 255 and equal channels keep their value.
        for (int x = 0; x < width; ++x, from += 3)
            to[x] = tone_impl::Saturate(0.299 * from[0] + 0.587 * from[1] + 0.114 * from[2]);
    }
    return true;
}

bool GammaFwd8uC3(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height)
{
    if (!tone_impl::Valid(src, srcStep, dst, dstStep, width, height, 3, 3))
        return false;
    std::array<std::uint8_t, 256> table{};
    // One table entry per byte value means pow runs 256 times, whatever the picture size. Values 0
    // to 4 take the linear branch (4 becomes 18); 255 takes the power branch and stays 255.
    for (int v = 0; v < 256; ++v) {
        const double s = v / 255.0;
        const double g = s < 0.018 ? 4.5 * s : 1.099 * std::pow(s, 0.45) - 0.099;
        table[static_cast<std::size_t>(v)] = tone_impl::Saturate(g * 255.0);
    }
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = src + static_cast<long long>(y) * srcStep;
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        // All channels use the same curve, so the row is treated as 3 * width plain bytes.
        for (int x = 0; x < 3 * width; ++x)
            to[x] = table[from[x]];
    }
    return true;
}

bool RGBToYUV8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height)
{
    if (!tone_impl::Valid(src, srcStep, dst, dstStep, width, height, 3, 3))
        return false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = src + static_cast<long long>(y) * srcStep;
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        for (int x = 0; x < width; ++x, from += 3, to += 3) {
            // All three results are computed before the first write, so a pixel converts correctly
            // even when src and dst are the same buffer with equal steps. U and V use the
            // unrounded luma. Pure red gives V = 284.8, which saturates to 255, so strong colours
            // do not survive the round trip exactly.
            const double luma = 0.299 * from[0] + 0.587 * from[1] + 0.114 * from[2];
            const double u = 0.492 * (from[2] - luma) + 128.0;
            const double v = 0.877 * (from[0] - luma) + 128.0;
            to[0] = tone_impl::Saturate(luma);
            to[1] = tone_impl::Saturate(u);
            to[2] = tone_impl::Saturate(v);
        }
    }
    return true;
}

bool YUVToRGB8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height)
{
    if (!tone_impl::Valid(src, srcStep, dst, dstStep, width, height, 3, 3))
        return false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = src + static_cast<long long>(y) * srcStep;
        std::uint8_t* to = dst + static_cast<long long>(y) * dstStep;
        for (int x = 0; x < width; ++x, from += 3, to += 3) {
            const double luma = from[0];
            const double u = from[1] - 128.0;
            const double v = from[2] - 128.0;
            // Overshoot is clipped here: luma 76, U 90, V 255 gives red 220.8, stored as 221, and
            // blue -1.2, stored as 0.
            to[0] = tone_impl::Saturate(luma + 1.140 * v);
            to[1] = tone_impl::Saturate(luma - 0.394 * u - 0.581 * v);
            to[2] = tone_impl::Saturate(luma + 2.032 * u);
        }
    }
    return true;
}

bool Histogram8u(const std::uint8_t* src, int srcStep, int width, int height, int stride, std::uint32_t counts[256])
{
    if (src == nullptr || counts == nullptr || width < 1 || height < 1 || stride < 1 ||
        srcStep < static_cast<long long>(width) * stride)
        return false;
    // Counts start afresh on each successful call and do not add up over several pictures; a
    // refused call leaves them as they were.
    std::fill(counts, counts + 256, 0u);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = src + static_cast<long long>(y) * srcStep;
        // For one channel of interleaved RGB, src points at that channel's first byte and stride
        // is 3, so x = 2 reads byte 6 from there.
        for (int x = 0; x < width; ++x)
            ++counts[row[static_cast<long long>(x) * stride]];
    }
    return true;
}

} // namespace imaging
