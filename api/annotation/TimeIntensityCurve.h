// One region of a time-intensity curve, as an area measurement tool hands it to the curve
// manager; the manager owns it once added.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

#include <array>
#include <vector>

struct _TIME_INTENSITY_CURVE {
    // 16 rectangle, 17 ellipse, any other kind an outline of points.
    int regionKind = 0;
    int regionNumber = 0;
    CString studyKey;
    CString seriesKey;
    CString instanceKey;
    // Filled by the curve graph; empty until then.
    std::vector<double> values;
    int graphValues[3] = {0, 0, 0};
    // The outline of a freehand region and the corners of a rectangle or ellipse, in data
    // points of the image.
    std::vector<std::array<double, 2>> outline;
    std::array<double, 4> firstCorner = {0, 0, 0, 0};
    std::array<double, 4> secondCorner = {0, 0, 0, 0};
    COLORREF colour = 0;
    int graphFlag = 1;
    // The key the entry is grouped under: a series key, a combination id or a study key.
    CString ticKey;
};
