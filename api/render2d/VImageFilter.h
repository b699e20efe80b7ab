// Filters and resizing of rendered 8-bit grey or 24-bit colour buffers (rows of width x
// channels bytes, no padding), and the sharpening of signed 16-bit data.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Size.h"

namespace corbant {
enum ImageFilterType : int {
    kFilterMedian = 0,
    kFilterAverage = 1,
    kFilterGrey = 2,
    kFilterGamma = 3,
    kFilterEqualize = 4,
    kFilterSharpen = 5,
    kFilterEmboss = 6,
    kFilterEdgeEnhance = 7,
};
} // namespace corbant

class CORBANT_EXPORT CVImageFilter {
public:
    CVImageFilter() = default;
    virtual ~CVImageFilter() = default;

    // 1 with `output` naming the result (the caller's buffer, or `data` when a strength of 0
    // skips the filter); 0 on bad input or an unknown type. Area filters leave the border of
    // the caller's buffer as it was. Grey conversion and emboss of colour set channels to 1.
    int ApplyImageFilter(unsigned char* data, int& channels, CSize size, unsigned char*& output, int type,
                         int strength);
    // Sharpening (type 5) of signed 16-bit samples only; any other type gives 0.
    int ApplyImageFilter(short* data, int bytesPerPixel, CSize size, short* output, int type, int strength);
    // Interpolation 0 nearest, 1 linear, 2 cubic; on failure target becomes 0 x 0 and 0.
    int ResizeImage(unsigned char* data, int channels, int sourceWidth, int sourceHeight, CSize& target,
                    unsigned char*& output, int interpolation);
};
