// One lesion mark as the colon unit holds it (37001, 37002): the unit's id, the colon view's
// value and camera when it was set, the wall point in normalised volume coordinates and the
// labels.
#pragma once

#include "Gorvane/GorvaneExport.h"

#include "api/framework/VVect4D.h"
#include "base/CString.h"

struct GORVANE_EXPORT COLON_MARKING_INFO {
    // As after construction: no id, no value, the second text empty.
    void Reset();

    int markingId = -1;
    int reserved[3] = {-1, -1, -1};
    double viewValue = 0.0;
    double cameraPosition[3] = {0.0, 0.0, 0.0};
    CVVect4D cameraDirection;
    CVVect4D cameraUp;
    CVVect4D lesionPoint;
    CString label;
    CString secondText;
};
