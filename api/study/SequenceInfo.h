// One entry of a series' sequences (one pass over the slice positions) or C-sequences (one
// slice position across the passes).
#pragma once

#include "api/framework/VPoint3D.h"
#include "base/CString.h"

#include <vector>

struct _SEQUENCE_INFO {
    CString strSequenceUID;
    // Per member, in the order the members joined.
    std::vector<CString> instanceUIDs;
    std::vector<CString> seriesUIDs;
    std::vector<CVPoint3D<double>> positions;
    int nCount = 0;
    double dSpacing = 0.0;  // the slice gap when the entry was last extended
};
