// The even resampling that curves and freehand lines share: positions a fixed step apart along
// a polyline, starting on its first point and carrying the remainder across corners.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"

#include <functional>
#include <vector>

class CPtrArray;

class CORBANT_EXPORT CVPolylineSampler {
public:
    // Called with the index of the segment a position lies on and the position; false stops.
    using Visit = std::function<bool(int segment, const CVPoint3D<double>& position)>;
    // Called before the segment that starts at point index k is walked.
    using SegmentStart = std::function<void(int k)>;

    // Walks the positions; the last point comes last, on the last segment, only when the
    // remainder ends exactly 0. A step that is not positive, or one so small that the walk
    // would not end in reasonable time, is refused: 0 and nothing visited. Otherwise 1, also
    // when visit stopped the walk or the polyline has fewer than two points.
    static int Walk(const std::vector<CVPoint3D<double>>& points, double step, const Visit& visit,
                    const SegmentStart& segmentStart = {});

    // The walk's positions appended to out, without a call per position; as Walk answers.
    static int AppendPositions(const std::vector<CVPoint3D<double>>& points, double step,
                               std::vector<CVPoint3D<double>>& out);

    // The segment of the first walked position that equals position exactly, or -1.
    static int FindSegment(const std::vector<CVPoint3D<double>>& points, double step,
                           const CVPoint3D<double>& position);

    // Deletes the points an array of CVPoint3D<double> pointers holds and empties it.
    static void FreePointArray(CPtrArray* array);
    // Frees the array's points, then fills it with new copies of points; their number.
    static int CopyToPointArray(const std::vector<CVPoint3D<double>>& points, CPtrArray* array);
    // Copies of the points an array holds (null entries skipped).
    static std::vector<CVPoint3D<double>> ReadPointArray(const CPtrArray* array);

    // The most positions a walk may make before it is refused.
    static constexpr double kMaxSamples = 16.0 * 1024 * 1024;
};
