// The orientation rules every curved image shares, whatever tool drew its path: which way the
// path and the depth axis are walked so that the straightened image keeps one orientation,
// and the offset across a path between neighbouring copies of a batch.
#pragma once

#include "api/framework/VPoint3D.h"

class CVVect4D;

namespace mpr {

// The signed principal axes (1 x, 2 y, 3 z) of a chord and a depth direction; found is false
// when no row of the flip table applies (then neither flag is set).
struct SampleAxes {
    int chord = 0;
    int depth = 0;
    bool found = false;
    bool flipPath = false;
    bool flipDepth = false;
};

// The axes and flips of two unit directions.
SampleAxes AxesOfUnits(const CVVect4D& chord, const CVVect4D& depth);
// Normalises both and sets the flags that apply (it never clears them); a direction of no
// length (a path closed onto its first point, a depth of no extent) has no axes.
SampleAxes FindSampleFlips(CVVect4D chord, CVVect4D depth, int* flipPath, int* flipDepth);
// A vector of the distance across the chord from first to last, in view pixels, whose y is
// never negative; a chord of no width counts as one pixel wide.
CVPoint3D<double> CenterOffset(const CVPoint3D<double>& first, const CVPoint3D<double>& last, double distance);

} // namespace mpr
