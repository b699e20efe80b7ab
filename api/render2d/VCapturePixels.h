// The pixels of a captured picture as the capture set takes them: rows from the top, one grey
// or three red-green-blue samples, and the resampling of large pictures to 512 at most.
#pragma once

#include "api/host/CorbantExport.h"

#include <vector>

class CVDib;
struct _FRAME_INFO;

class CORBANT_EXPORT CVCapturePixels {
public:
    static constexpr int kLargestSide = 512;

    // Fills the description (size, samples, 8 bits) and the rows of the picture: fewer than 24
    // bits give grey, 24 and 32 give RGB (the fourth byte skipped). False for an empty picture or
    // a bit count other than 8, 24 and 32 (nothing filled).
    static bool Convert(const CVDib& dib, _FRAME_INFO& info, std::vector<unsigned char>& pixels);
    // The same from raw bottom-up rows of that stride.
    static bool Convert(const unsigned char* bits, int width, int height, int bitCount, int stride,
                        _FRAME_INFO& info, std::vector<unsigned char>& pixels);
    // The size a picture of width x height takes: scaled to 512 on its larger side when either
    // side is 513 or more, the width cut to a multiple of 4.
    static void TargetSize(int width, int height, int& newWidth, int& newHeight);
    // Resamples 8-bit rows of samples channels linearly (pixel centres, edges clamped).
    static void ResizeLinear(const unsigned char* source, int width, int height, int channels,
                             unsigned char* target, int newWidth, int newHeight);
    // Resizes the pixels of the description to TargetSize in place; false when it could not.
    static bool FitTo512(_FRAME_INFO& info, std::vector<unsigned char>& pixels);
};
