// Pixel steps of the simple and fusion views: a display pipeline's result made into a bitmap,
// and two results blended on one canvas. Results are rows of width x bytes-per-pixel bytes
// without padding; bitmap rows are padded to four bytes, so every copy goes row by row.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <cstddef>
#include <memory>

class CVDib;
class CXDIPP;

namespace simpleview {

// One pipeline's result as it stands.
struct ResultImage {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::unique_ptr<unsigned char[]> pixels;
    // A result the views can show: a positive size and 1, 2 or 3 bytes a pixel.
    HALVEX_EXPORT bool IsValid() const;
};

// The pipeline's result; an invalid one when the pipeline has none or its size is unusable.
HALVEX_EXPORT ResultImage TakeResult(const CXDIPP& pipeline);

// A bitmap of the result (8 bits a byte of each pixel), its rows mirrored top to bottom when
// flip is set; null for an invalid result or when the bitmap cannot be made.
HALVEX_EXPORT std::unique_ptr<CVDib> MakeResultBitmap(const ResultImage& result, bool flip);

// Blends two results on a canvas of the larger width and height, each centred on it:
// canvas = truncate(a * (1 - r) + b * r) for every byte, r = percent / 100 with percent
// limited to 0 ... 100. Null when a result is invalid or the two differ in bytes per pixel.
HALVEX_EXPORT std::unique_ptr<CVDib> BlendResults(const ResultImage& first, const ResultImage& second, int percent);

// The blend on bare planes of equal size (count bytes each), for callers that hold planes.
HALVEX_EXPORT void BlendPlanes(const unsigned char* first, const unsigned char* second, unsigned char* out,
                               std::size_t count, int percent);

} // namespace simpleview
