// Row conversions of bitmap pixels shared by the bitmap's own files (not installed).
#pragma once

#include <cstddef>
#include <cstdint>

namespace dibrows {

inline int Stride(int bitCount, int width)
{
    return static_cast<int>((static_cast<long long>(bitCount) * width + 31) / 32 * 4);
}

// Rows of `fromBits` pixels (read with their aligned stride) to tight 32-bit rows, reserved 0.
inline void To32(const std::uint8_t* src, int fromBits, int width, int height, std::uint8_t* dst)
{
    const int stride = Stride(fromBits, width);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = src + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            if (fromBits == 8) {
                out[0] = out[1] = out[2] = row[x];
            } else if (fromBits == 16) {
                const unsigned word = row[2 * x] | (row[2 * x + 1] << 8);
                out[0] = static_cast<std::uint8_t>((word & 31) / 31.0 * 255.0);
                out[1] = static_cast<std::uint8_t>(((word >> 5) & 31) / 31.0 * 255.0);
                out[2] = static_cast<std::uint8_t>(((word >> 10) & 31) / 31.0 * 255.0);
            } else {
                out[0] = row[3 * x];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x + 2];
            }
            out[3] = 0;
        }
    }
}

} // namespace dibrows
