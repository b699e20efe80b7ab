// Mirroring of whole pictures in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imaging {

// Reverses the order of the rows (mirror about the horizontal axis). rowBytes is the length
// of one row, step the distance between rows (at least rowBytes).
bool MirrorRows(std::uint8_t* data, int rows, std::size_t rowBytes, std::size_t step);

// Reverses every row pixel by pixel (mirror about the vertical axis) for 8-bit pictures of
// 1, 3 or 4 interleaved channels.
bool MirrorColumns8u(std::uint8_t* data, int width, int height, std::size_t step, int channels);

// Exchanges the first and third byte of every 3-byte pixel (RGB <-> BGR).
void SwapRedBlue8u(std::uint8_t* data, std::size_t pixels);

}  // namespace imaging
