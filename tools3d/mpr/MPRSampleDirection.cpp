/*
 * Reduces two directions to signed principal axes and looks up in a table which of them must be
 * reversed. The offset between batch copies is worked out separately, from the path's end points
 * alone.
 */
#include "mpr/MPRSampleDirection.h"

#include "api/framework/VVect4D.h"

#include <cmath>
#include <cstdlib>

namespace mprsampledirection {

// The chord's and the depth's signed axes after the flips, by the sum and the chord's axis.
struct FlipRow {
    int sum;
    int chordAxis;
    int chordTarget;
    int depthTarget;
};

// The sum tells the pair of axes and the chord's axis their order: 4 with chord axis 1 means chord
// x, depth z.
constexpr FlipRow kRows[] = {
    {3, 1, 1, -2}, {3, 2, -2, 1}, {4, 1, 1, 3}, {4, 3, 3, 1}, {5, 2, 2, 3}, {5, 3, 3, 2},
};

} // namespace mprsampledirection

namespace mpr {

SampleAxes AxesOfUnits(const CVVect4D& chord, const CVVect4D& depth)
{
    SampleAxes axes;
    axes.chord = chord.GetPrincipalAxisWithSign();
    axes.depth = depth.GetPrincipalAxisWithSign();
    // Both directions may lean most along one axis; the depth then takes its next strongest, since
    // the table needs two different axes.
    if (axes.depth == axes.chord)
        axes.depth = depth.GetSecondaryAxisWithSign(axes.chord);
    const int sum = std::abs(axes.chord) + std::abs(axes.depth);
    for (const mprsampledirection::FlipRow& row : mprsampledirection::kRows)
        if (row.sum == sum && row.chordAxis == std::abs(axes.chord)) {
            // For chord -1 and depth 3 the row {4, 1, 1, 3} applies: the path is flipped, the
            // depth is not.
            axes.found = true;
            axes.flipPath = axes.chord != row.chordTarget;
            axes.flipDepth = axes.depth != row.depthTarget;
        }
    return axes;
}

SampleAxes FindSampleFlips(CVVect4D chord, CVVect4D depth, int* flipPath, int* flipDepth)
{
    if (chord.Normalize() == 0 || depth.Normalize() == 0)
        return SampleAxes();
    const SampleAxes axes = AxesOfUnits(chord, depth);
    if (axes.flipPath && flipPath != nullptr)
        *flipPath = 1;
    if (axes.flipDepth && flipDepth != nullptr)
        *flipDepth = 1;
    return axes;
}

CVPoint3D<double> CenterOffset(const CVPoint3D<double>& first, const CVPoint3D<double>& last, double distance)
{
    double dx = last.x - first.x;
    // Avoids a division by zero: a vertical chord 100 pixels high gets an angle of about 89.4
    // degrees, so its offset is almost horizontal.
    if (dx == 0.0)
        dx = 1.0;
    // A chord from (0, 0) to (10, 10) gives -45 degrees and, for distance 10, an offset of about
    // (-7.1, 7.1).
    const double theta = -std::atan((last.y - first.y) / dx);
    return CVPoint3D<double>(distance * std::sin(theta), distance * std::cos(theta), 0.0);
}

} // namespace mpr
