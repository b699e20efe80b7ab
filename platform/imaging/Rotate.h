// Turning pictures by quarter turns, and the byte-wise OR that lays one 8-bit picture over another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imaging {

// Turns an 8-bit picture of 1, 3 or 4 interleaved channels by quarterTurns x 90 degrees
// clockwise, as its rows lie in memory (row 0 on top). dst is width x height pixels for an
// even count of turns and height x width for an odd one; dstStep must hold its row. Returns
// false, writing nothing, for empty sizes, short steps or another channel count. The source and
// the destination must not overlap.
bool RotateQuarter8u(const std::uint8_t* src, int width, int height, std::size_t srcStep, std::uint8_t* dst,
                     std::size_t dstStep, int channels, int quarterTurns);

// dst[i] |= src[i] for count bytes.
void Or8u(const std::uint8_t* src, std::uint8_t* dst, std::size_t count);

}  // namespace imaging
