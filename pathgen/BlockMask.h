// Full-resolution bit masks written a half-resolution voxel at a time: voxel (i, j, k) is the
// 2 x 2 x 2 block of bits (2i + a, 2j + b, 2k + c); bit p = x + W (y + H z) lives in byte
// p / 8 under 0x80 >> (p mod 8).
#pragma once

#include <cstddef>

inline void cvWriteBlock(unsigned char* mask, int nx, int ny, int x, int y, int z, bool set)
{
    const std::size_t width = 2 * static_cast<std::size_t>(nx);
    const std::size_t height = 2 * static_cast<std::size_t>(ny);
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 2; ++b) {
            // Both bits of a pair share one byte: p is even.
            const std::size_t p = 2 * static_cast<std::size_t>(x) + width * ((2 * y + b) + height * (2 * z + c));
            const unsigned char bits = static_cast<unsigned char>(0xC0 >> (p % 8));
            if (set)
                mask[p / 8] |= bits;
            else
                mask[p / 8] &= static_cast<unsigned char>(~bits);
        }
}
