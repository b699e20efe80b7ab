// One calibrated region of an ultrasound image: its pixel bounds, the physical size of one
// pixel in each direction and the units of those sizes.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/framework/VPoint3D.h"

struct FENDRIX_EXPORT CRegionCal {
    CVPoint3D<double> first;
    CVPoint3D<double> second;
    // The corners in window pixels when the regions were read.
    int windowRect[4] = {0, 0, 0, 0};
    int unitX = 0;
    int unitY = 0;
    float deltaX = 0.0F;
    float deltaY = 0.0F;
    int kind = -1;

    // A zero size or unit makes the region useless for a read-out.
    bool IsUsable() const { return deltaX != 0.0F && deltaY != 0.0F && unitX != 0 && unitY != 0; }
};
