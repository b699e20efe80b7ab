// Colour-space conversions of whole pictures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imaging {

// 4:2:2 YCbCr with ITU-R BT.601 ranges (Y 16..235, Cb and Cr 16..240) to interleaved RGB.
// Every pair of pixels is read as Y1, Y2, Cb, Cr (the order in which DICOM stores
// YBR_*_422); a row of odd width ends with a pair whose second pixel is dropped. Steps are
// in bytes.
bool YCbCr422ToRGB8u(const std::uint8_t* src, std::size_t srcStep, std::uint8_t* dst,
                     std::size_t dstStep, int width, int height);

}  // namespace imaging
