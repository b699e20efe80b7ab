// One 2D volume measurement: three measured lines (length, height, width) and the volume
// worked out from them by the chosen formula.
#pragma once

#include "api/framework/VPoint3D.h"
#include "base/CString.h"

struct _VOLUME_MEASURE_AXIS {
    double value = 0; // centimetres (cubic centimetres for the volume)
    CVPoint3D<double> points[2];
    CString instanceKey;
};

struct _VOLUME_MEASURE {
    // 1: length and width only (prolate spheroid); any other: length, height and width.
    int mode = 0;
    CString id;
    CString studyKey;
    CString seriesKey;
    CString title;
    CString valueText;
    int shown = 0;
    _VOLUME_MEASURE_AXIS length;
    _VOLUME_MEASURE_AXIS height;
    _VOLUME_MEASURE_AXIS width;
    _VOLUME_MEASURE_AXIS volume; // one point: where the label stands
};
