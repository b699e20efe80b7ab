/*
 * Scales pixel buffers and blends two pictures. Both Zoom forms and MakeThumb work out the row
 * step in bytes and leave the argument checks and the choice between 8-bit and 16-bit scaling to
 * one local Resize. Its result is dropped, so a refused scaling shows only as an unchanged target.
 * AlphaComposite stands apart and works on four-byte pixels.
 */
#include "api/framework/ImageHelpers.h"

#include "imaging/Resize.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Counts channels, not bytes: type 2 has one channel of two bytes, so byte steps for it are worked
// out separately.
int ChannelsOf(int type)
{
    switch (type) {
    case 1:
    case 2:
        return 1;
    case 3:
        return 3;
    default:
        return 4;
    }
}

bool Resize(const unsigned char* src, int sw, int sh, unsigned char* dst, int dw, int dh,
            int dstStep, int type)
{
    if (src == nullptr || dst == nullptr || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return false;
    const int channels = ChannelsOf(type);
    if (type == 2) {
        return imaging::ResizeLinear16u(reinterpret_cast<const std::uint16_t*>(src), sw, sh, sw * 2,
                                        reinterpret_cast<std::uint16_t*>(dst), dw, dh, dstStep, 1);
    }
    return imaging::ResizeLinear8u(src, sw, sh, sw * channels, dst, dw, dh, dstStep, channels);
}

int Weight(double alpha)
{
    // Maps 0..1 to 0..255 with rounding, so 0.5 becomes 128; values outside are clamped first.
    return static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
}

} // namespace

void Zoom(unsigned char* src, int w, int h, unsigned char* dst, int factor)
{
    if (factor <= 0)
        return;
    Resize(src, w, h, dst, w * factor, h * factor, w * factor, 1);
}

void Zoom(unsigned char* src, int sw, int sh, unsigned char* dst, int dw, int dh, int type)
{
    const int bytesPerPixel = type == 2 ? 2 : ChannelsOf(type);
    Resize(src, sw, sh, dst, dw, dh, dw * bytesPerPixel, type);
}

void MakeThumb(unsigned char* src, int sw, int sh, unsigned char* dst, int dw, int dh, int x,
               int y, int w, int h, int type, COLORREF background)
{
    if (type != 1 && type != 3 && type != 4)
        return;
    if (dst == nullptr || dw <= 0 || dh <= 0)
        return;
    const int channels = ChannelsOf(type);
    const size_t bytes = static_cast<size_t>(dw) * static_cast<size_t>(dh) * static_cast<size_t>(channels);
    const unsigned char pattern[4] = {GetBValue(background), GetGValue(background), GetRValue(background), 0};
    for (size_t i = 0; i < bytes; ++i)
        dst[i] = pattern[i % 4];
    // The background is already filled in, so a rectangle that does not fit leaves a plain
    // thumbnail.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > dw || y + h > dh)
        return;
    // y counts from the buffer's last row: with dh 100, y 10 and h 30 the picture takes rows 60 to
    // 89.
    const size_t firstRow = static_cast<size_t>(dh - y - h);
    unsigned char* target = dst + (firstRow * static_cast<size_t>(dw) + static_cast<size_t>(x)) * static_cast<size_t>(channels);
    // The step is that of the whole thumbnail, not of the w-wide picture, so each scaled row lands
    // under the one before.
    Resize(src, sw, sh, target, w, h, dw * channels, type);
}

int AlphaComposite(unsigned char* a, unsigned char* b, unsigned char* dst, double alphaA,
                   double alphaB, SIZE size)
{
    if (a == nullptr || b == nullptr || dst == nullptr || size.cx <= 0 || size.cy <= 0)
        return 0;
    const int ka = Weight(alphaA);
    const int kb = Weight(alphaB);
    const size_t count = static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4;
    for (size_t i = 0; i < count; ++i) {
        // Adding 127 rounds to nearest. The weights need not sum to 255: 200 and 100, both at 128,
        // give 151, while two bytes of 255 at full weight give 510, hence the cap.
        const int value = (a[i] * ka + b[i] * kb + 127) / 255;
        dst[i] = static_cast<unsigned char>(std::min(value, 255));
    }
    return 1;
}
