// The cut along a drawn line that the line tools send and the curve and freehand region tools
// carry as well: each sample of the line widened into a square of offsets as wide as the line,
// put on the front plane of the viewing volume and taken to RVS, near repeats left out.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPoint3D.h"

class CPtrArray;
class CVCoordinateConverter;
class CVSculptFrame;
class CVVect4D;

class GORVANE_EXPORT CVSculptLineCut {
public:
    // A new array (the caller's, array delete) of a k x k grid at spacing d centred on (0, 0),
    // rows first; at least one offset.
    static CVPoint2D<double>* MakeOffsets(int k, double d, int& count);
    // 1 when one of the list's last 2 x count points lies closer than the tolerance to p.
    static int FindSamePoint(const CVVect4D& p, int count, double tolerance, const CPtrArray* list);
    // Appends the cut's RVS points (new CVVect4D) to list and deletes the samples (CVPoint3D of
    // doubles the sampling call made). 2, or 0 without the view's matrix.
    static int Cut(const CVSculptFrame& frame, const CVCoordinateConverter& converter, CPtrArray& samples,
                   const CVPoint2D<double>* offsets, int count, double tolerance, CPtrArray* list);
    static void DeleteSamples(CPtrArray& samples);
};
