// Area filters over the interior of whole pictures: the output's border (the kernel size
// minus one, around the edge) keeps what the caller's buffer held. Steps are in bytes;
// channels are interleaved (1 or 3). Each returns false, writing nothing, for empty sizes,
// a picture smaller than the kernel, short steps or another channel count.
#pragma once

#include <cstdint>

namespace imaging {

// 3 x 3 median of each channel.
bool FilterMedian3x3_8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width,
                        int height, int channels);

// Convolution with an integer kernel (kernelWidth x kernelHeight, row by row, applied
// mirrored as a convolution is), anchored at its centre, divided by divisor with rounding to
// nearest and saturated.
bool FilterKernel8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width,
                    int height, int channels, const int* kernel, int kernelWidth, int kernelHeight,
                    int divisor);
bool FilterKernel16s(const std::int16_t* src, int srcStep, std::int16_t* dst, int dstStep, int width,
                     int height, const int* kernel, int kernelWidth, int kernelHeight, int divisor);

} // namespace imaging
