// The cut along a drawn line that the line tools send and the curve and freehand region tools
// carry as well: each sample of the line widened into a square of offsets as wide as the line,
// put on the front plane of the viewing volume and taken to RVS, near repeats left out.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPoint3D.h"

#include <functional>

class CPtrArray;
class CVCoordinateConverter;
class CVCurve;
class CVFreehandLine;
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

    // The grids of a spline's and of a freehand line's cut for the line width and the zoom.
    static CVPoint2D<double>* CurveOffsets(double zoom, int width, int& count);
    static CVPoint2D<double>* FreehandOffsets(double zoom, int width, int& count);
    // The whole cut along the line, resampled as the view's zoom asks: 2, or 0 when a service
    // is missing.
    static int AlongCurve(const CVSculptFrame& frame, CVCurve& curve, int width, CPtrArray* list);
    static int AlongFreehand(const CVSculptFrame& frame, CVFreehandLine& line, int width, CPtrArray* list);
    // Builds a cut and hands it to the sculpt manager for the view: 1 sent, 0 when the build
    // failed, -1 (nothing sent) without a sculpt manager.
    static int Send(const CVSculptFrame& frame, const std::function<int(CPtrArray*)>& build);
    // The line width one up (delta above 0) or down, kept within 1 to 3.
    static void StepWidth(int& width, short delta);
    // Widened points closer than this to one of the previous samples' are sent once.
    static constexpr double kFreehandTolerance = 0.1;
};
