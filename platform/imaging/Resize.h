// Resizing of whole pictures with linear interpolation.
#pragma once

#include <cstdint>

namespace imaging {

// Scales a picture of srcWidth x srcHeight pixels to dstWidth x dstHeight with separate
// horizontal and vertical factors, sampling at pixel centres. Steps are in bytes; channels
// are interleaved (1, 3 or 4). Returns false, writing nothing, for empty sizes, steps too
// short for a row, or another channel count.
bool ResizeLinear8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep,
                    std::uint8_t* dst, int dstWidth, int dstHeight, int dstStep, int channels);

// The same for 16-bit unsigned samples (steps still in bytes).
bool ResizeLinear16u(const std::uint16_t* src, int srcWidth, int srcHeight, int srcStep,
                     std::uint16_t* dst, int dstWidth, int dstHeight, int dstStep,
                     int channels);

}  // namespace imaging

namespace imaging {

// Nearest neighbour and cubic (Catmull-Rom) forms of ResizeLinear8u, with the same sampling
// at pixel centres and the same checks.
bool ResizeNearest8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                     int dstWidth, int dstHeight, int dstStep, int channels);
bool ResizeCubic8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStep, int channels);

}  // namespace imaging

namespace imaging {

// Down-scaling by area averaging: each output pixel is the mean of the source area it
// covers (fractional edges weighted). Same checks as ResizeLinear8u; meant for factors
// below 1 on both axes.
bool ResizeSuper8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStep, int channels);

}  // namespace imaging

namespace imaging {

// Where a source picture lands in the output, per axis: output coordinate = offset + scale x
// source coordinate, both counted from pixel edges (the source's left edge lies at offsetX).
struct Placement {
    double scaleX = 1.0;
    double offsetX = 0.0;
    double scaleY = 1.0;
    double offsetY = 0.0;
};

// ResizeLinear8u and ResizeSuper8u with the source placed in the output rather than stretched
// over all of it: each output pixel samples the source where its centre (linear) or its area
// (super-sampling) lands through the placement, clamped at the source's edges. A picture can
// so start between two output pixels and keep its exact scale. Same checks, and false for a
// scale that is not positive or a placement that is not finite.
bool ResizeLinearPlaced8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                          int dstWidth, int dstHeight, int dstStep, int channels, const Placement& placement);
bool ResizeSuperPlaced8u(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStep, std::uint8_t* dst,
                         int dstWidth, int dstHeight, int dstStep, int channels, const Placement& placement);

}  // namespace imaging
