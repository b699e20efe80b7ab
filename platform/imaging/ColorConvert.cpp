#include "imaging/ColorConvert.h"

#include <algorithm>

namespace imaging {
namespace {

inline std::uint8_t Clamp(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Fixed-point BT.601 factors, scaled by 2^16.
constexpr int kY = 76284;       // 1.164
constexpr int kRCr = 104595;    // 1.596
constexpr int kGCb = 25690;     // 0.392
constexpr int kGCr = 53281;     // 0.813
constexpr int kBCb = 132186;    // 2.017
constexpr int kHalf = 1 << 15;

inline void Pixel(int y, int cb, int cr, std::uint8_t* out)
{
    const int yy = (y - 16) * kY + kHalf;
    out[0] = Clamp((yy + kRCr * cr) >> 16);
    out[1] = Clamp((yy - kGCb * cb - kGCr * cr) >> 16);
    out[2] = Clamp((yy + kBCb * cb) >> 16);
}

}  // namespace

bool YCbCr422ToRGB8u(const std::uint8_t* src, std::size_t srcStep, std::uint8_t* dst,
                     std::size_t dstStep, int width, int height)
{
    if (!src || !dst || width <= 0 || height <= 0)
        return false;
    const std::size_t pairs = (static_cast<std::size_t>(width) + 1) / 2;
    if (srcStep < static_cast<std::size_t>(width) * 2 || dstStep < static_cast<std::size_t>(width) * 3)
        return false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = src + static_cast<std::size_t>(y) * srcStep;
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * dstStep;
        for (std::size_t p = 0; p < pairs; ++p, in += 4) {
            const bool second = 2 * p + 1 < static_cast<std::size_t>(width);
            // An odd row's last pair may stop short of its chroma bytes in a tight row.
            const std::size_t left = static_cast<std::size_t>(width) * 2 - 4 * p;
            const int cb = (left > 2 ? in[2] : 128) - 128;
            const int cr = (left > 3 ? in[3] : 128) - 128;
            Pixel(in[0], cb, cr, out);
            out += 3;
            if (second) {
                Pixel(in[1], cb, cr, out);
                out += 3;
            }
        }
    }
    return true;
}

}  // namespace imaging
