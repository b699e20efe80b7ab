// What the freehand and polyline MPR tools share of their path: its exchange with the unit in
// normalised volume coordinates, and its samples, one unit apart in gantry space along the
// path's own straight segments, handed over in the volume's own coordinates with the depth
// axis. A path or a record with a point that is not finite is refused whole.
#pragma once

#include "mpr/MPRSampleWorkspace.h"

#include "api/framework/VFreehandLine.h"
#include "api/framework/VMatrix4D.h"
#include "base/CString.h"

#include <cstdint>
#include <vector>

class CVCoordinateConverter;
class IVParameter;

namespace mpr {

class KeptInverses;

std::vector<CVPoint3D<double>> PointsOf(const CVFreehandLine& line);
// The line's points through the matrix; false (out untouched) when a point is not finite.
bool MapLine(const CVFreehandLine& line, const CVMatrix4D& m, CVFreehandLine& out);

// The path exchange both tools share, under the tool's unit index both ways (as the curve's):
// the path (32011) in NVS through the inverse of the view matrix (10051) with the owner's name
// (32016); 2 when written, 0 with fewer than 2 points, a singular matrix or a point that is
// not finite.
int StorePath(IVParameter* params, const CVFreehandLine& path, int fuIndex, int component, const CString& owner,
              KeptInverses& inverses);
// The stored path in view pixels, empty when the record holds a point that is not finite.
CVFreehandLine LoadPath(IVParameter* params, int fuIndex, int component);
CString ReadPathOwner(IVParameter* params, int component);
// Tells the unit that the path is gone (owner, samples, pictures) when it had 3 points or more.
void ClearStoredPath(IVParameter* params, const CVFreehandLine& path, int component);

// The path's depth axis and samples, both in RVS.
struct PathSamples {
    CVPoint3D<double> axis[2];
    std::vector<CVPoint3D<double>> samples;
    // The path in gantry space, kept with its room from one move to the next.
    std::vector<CVPoint3D<double>> gantry;
    int flipPath = 0;
    int flipDepth = 0;
};

// The path in view pixels, shifted first, at the depth of the view's extent (z0, z1) under the
// view matrix; false with fewer than 2 points, a singular matrix, a depth or a sample that is
// not finite.
bool SamplePath(const std::vector<CVPoint3D<double>>& path, const CVPoint3D<double>& shift, const CVMatrix4D& toView,
                const double extent[2], CVCoordinateConverter& converter, KeptInverses& inverses, PathSamples& out);

// Hands the axis (with its second value) and the samples to the unit in one block each.
void WritePathSamples(IVParameter* params, SampleWorkspace& work, PathSamples& samples, std::uint64_t axisId,
                      int* axisExtra, std::uint64_t samplesId);

} // namespace mpr
