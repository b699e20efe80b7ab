// Whether the images of a series can be stacked into one volume, read from their headers
// before the volume is asked for: the reason in plain words when they cannot (one image,
// colour images, mixed orientations, a gantry tilt, slices missing or unevenly spaced), an
// empty text when they can.
#pragma once

#include "base/CString.h"

#include <vector>

class CVDataSeriesInfo;

struct SLICE_GEOMETRY {
    double position[3] = {0, 0, 0};
    double orientation[6] = {1, 0, 0, 0, 1, 0};
    int columns = 0;
    int rows = 0;
    int frames = 1;
    int samplesPerPixel = 1;
};

namespace volumeseriescheck {

CString WhyNoVolume(const std::vector<SLICE_GEOMETRY>& slices);
CString WhyNoVolume(CVDataSeriesInfo* series);

} // namespace volumeseriescheck
