/*
 * Turns a picture by quarter turns by looking up the source pixel for each destination pixel, and
 * separately ORs one byte buffer into another.
 */
#include "imaging/Rotate.h"

#include <cstring>

namespace imaging {

bool RotateQuarter8u(const std::uint8_t* src, int width, int height, std::size_t srcStep, std::uint8_t* dst,
                     std::size_t dstStep, int channels, int quarterTurns)
{
    if (src == nullptr || dst == nullptr || width <= 0 || height <= 0)
        return false;
    if (channels != 1 && channels != 3 && channels != 4)
        return false;
    // The remainder keeps the sign of quarterTurns, so adding 4 brings it into 0..3: -1 becomes 3
    // and 5 becomes 1.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const std::size_t pixel = static_cast<std::size_t>(channels);
    const int outWidth = turns % 2 == 0 ? width : height;
    if (srcStep < pixel * static_cast<std::size_t>(width) || dstStep < pixel * static_cast<std::size_t>(outWidth))
        return false;
    // Walk the destination row by row (writes stay sequential) and fetch each pixel's source.
    const int outHeight = turns % 2 == 0 ? height : width;
    for (int y = 0; y < outHeight; ++y) {
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * dstStep;
        for (int x = 0; x < outWidth; ++x, out += pixel) {
            int sx = x;
            int sy = y;
            // Maps destination back to source. For one turn of a 3 x 2 picture, output (0, 0)
            // reads source (0, 1): the bottom left corner moves to the top left. Three turns read
            // (2, 0) there, the top right corner.
            switch (turns) {
            case 1: sx = y; sy = height - 1 - x; break;
            case 2: sx = width - 1 - x; sy = height - 1 - y; break;
            case 3: sx = width - 1 - y; sy = x; break;
            default: break;
            }
            std::memcpy(out, src + static_cast<std::size_t>(sy) * srcStep + static_cast<std::size_t>(sx) * pixel, pixel);
        }
    }
    return true;
}

void Or8u(const std::uint8_t* src, std::uint8_t* dst, std::size_t count)
{
    // A null buffer leaves dst unchanged, and the caller gets no signal of it.
    if (src == nullptr || dst == nullptr)
        return;
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = static_cast<std::uint8_t>(dst[i] | src[i]);
}

}  // namespace imaging
