// The memory of bitmaps' pixels. A window's surface and its paint buffers are made again at
// every move, resize and buffered paint; memory of that size is kept for the next one, which
// then finds its pages in place (fresh pages cost a fault and a clearing each). Once none of
// that size has been made or dropped for a second, the kept memory goes back to the system.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

namespace ui::detail {

// Gives the bits back to the kept memory, or frees them.
struct FreeBits {
    std::size_t bytes = 0;
    void operator()(uchar* bits) const;
};

using BitmapBits = std::unique_ptr<uchar, FreeBits>;

// Zeroed memory for `bytes` of pixels; null when there is none.
BitmapBits MakeBitmapBits(std::size_t bytes);

}  // namespace ui::detail
