// The study's records of enhanced multi-frame dimension organisations.
#pragma once

#include "base/CString.h"

#include <vector>

struct _DIMENSION_INFO {
    CString strDimensionUID;
    std::vector<CString> referencedInstanceUIDs;
    CString strElementNames;  // attribute names, each followed by "/"
    CString strTagPath;       // decimal tag numbers, each followed by "/"
    int nRefCount = 0;
};

struct _DIMENSION_INDEX_VALUE {
    CString strKey;
    std::vector<CString> values;  // distinct texts in order of addition
};

// One frame of a dimension organisation on its way into the dimension index document.
struct _FRAMEINFO_FOR_DIMENSION_SORT {
    CString strSeriesUID;
    CString strSOPInstanceUID;
    CString strDimensionUID;
    CString strIndexPath;  // the grouping tags, each followed by "/"
    CString strGroupKey;   // the grouping values, each followed by "/"
    int nFrameIndex = 0;
    std::vector<int> values;
};
