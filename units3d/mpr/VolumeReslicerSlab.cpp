// The maximum projection clipped to the volume of interest: each ray keeps only the stretch
// that lies inside every half-space of the clip, found in closed form, so a thin slab costs
// only its own voxels.
#include "units3d/mpr/VolumeReslicer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reslicerslab {

constexpr double kEmpty = -1000.0;
constexpr int kOutside = -30000;
// Voxels on a plane count as inside, within rounding of the plane's own numbers.
constexpr double kOnPlane = 1e-9;

// Needs a width above 0, which the caller checks. The clamp turns everything below the window
// black and everything above it white. With centre 40 and width 400, low is -160, so 40 HU gives
// 200 / 400 * 255 = 127.5, cut to 127, and the pixel 0x7F7F7F.
unsigned int Grey(double hu, const GREY_WINDOW& window)
{
    const double low = window.centre - window.width / 2.0;
    const double grey = std::clamp((hu - low) / window.width * 255.0, 0.0, 255.0);
    return static_cast<unsigned int>(grey) * 0x010101u;
}

// The clip's half-spaces in voxel indexes: n . ijk + c <= 0.
struct VoxelClip {
    int count = 0;
    double n[SLAB_CLIP::kMaxPlanes][3] = {};
    double c[SLAB_CLIP::kMaxPlanes] = {};
};

// Puts x = M ijk + t into normal . x + constant: the new normal is the old one times the matrix
// columns, and the constant gains normal . t. The result is not normalised, which Stretch
// tolerates because it uses the ratio b / a. For z <= 10 mm (normal 0, 0, 1, constant -10) and
// slices 2 mm apart from 0, n is (0, 0, 2) and c is -10, so k <= 5.
VoxelClip ToVoxels(const SLAB_CLIP& clip, const CVMatrix4D& rvsToPcs)
{
    VoxelClip out;
    out.count = std::clamp(clip.count, 0, SLAB_CLIP::kMaxPlanes);
    for (int k = 0; k < out.count; ++k) {
        const CVVect4D& n = clip.normal[k];
        const double normal[3] = {n.x, n.y, n.z};
        for (int a = 0; a < 3; ++a)
            out.n[k][a] = normal[0] * rvsToPcs.m[0][a] + normal[1] * rvsToPcs.m[1][a] + normal[2] * rvsToPcs.m[2][a];
        out.c[k] = clip.constant[k] + normal[0] * rvsToPcs.m[0][3] + normal[1] * rvsToPcs.m[1][3] + normal[2] * rvsToPcs.m[2][3];
    }
    return out;
}

// The stretch [lo, hi] of t for which origin + t step lies inside every half-space; false when
// none does.
bool Stretch(const VoxelClip& clip, const double origin[3], const double step[3], double& lo, double& hi)
{
    // lo and hi come in as the caller's widest range and each plane can only narrow it, so a clip
    // without planes leaves it as it was.
    for (int k = 0; k < clip.count; ++k) {
        const double a = clip.n[k][0] * step[0] + clip.n[k][1] * step[1] + clip.n[k][2] * step[2];
        // Taking kOnPlane off moves the plane out by a hair. With a = 2 and a plane at k = 5, t
        // becomes 5.0000000005, so a later floor still gives 5 where rounding might have left 4.
        const double b = clip.n[k][0] * origin[0] + clip.n[k][1] * origin[1] + clip.n[k][2] * origin[2] + clip.c[k] - kOnPlane;
        // a t + b <= 0
        if (std::fabs(a) < 1e-15) {
            // The ray runs parallel to the plane, so t has no say: the origin alone decides
            // whether the whole ray is out, and dividing by a is avoided.
            if (b > 0.0)
                return false;
            continue;
        }
        const double t = -b / a;
        if (a > 0.0)
            hi = std::min(hi, t);
        else
            lo = std::max(lo, t);
    }
    return lo <= hi;
}

} // namespace reslicerslab

// Views along a voxel axis take the maximum of whole voxels and interpolate between columns; other
// views sample each pixel's ray trilinearly. Both narrow their range with Stretch before reading a
// voxel.
void CVVolumeReslicer::MaximumProjectionWithin(const PICTURE_PLANE& plane, const GREY_WINDOW& window, const SLAB_CLIP& clip,
                                               unsigned int* pixels) const
{
    using namespace reslicerslab;
    if (pixels == nullptr || plane.width < 1 || plane.height < 1)
        return;
    // Filled before the other checks, so an unattached volume, an unusable window and each pixel
    // skipped below come out black.
    std::fill_n(pixels, static_cast<size_t>(plane.width) * plane.height, 0u);
    if (!IsAttached() || !(window.width > 0.0))
        return;
    const VoxelClip voxels = ToVoxels(clip, m_rvsToPcs);
    CVVect4D depth = plane.right.CrossProduct(plane.down);
    depth.w = 0.0;
    depth.Normalize();
    const int axis = AlignedAxis(depth);
    // The mapping is affine, so three mapped points give every pixel's voxel position as origin +
    // u across + v below, without a matrix product per pixel.
    const CVVect4D origin = m_pcsToRvs * PointOf(plane, 0, 0);
    const CVVect4D across = m_pcsToRvs * PointOf(plane, 1, 0) - origin;
    const CVVect4D below = m_pcsToRvs * PointOf(plane, 0, 1) - origin;
    const int n[3] = {m_samples.nx, m_samples.ny, m_samples.nz};
    if (axis >= 0) {
        // The clipped maximum of every voxel column, then the projection's own sampling of it.
        const int a = axis == 0 ? 1 : 0;
        // Together with a, the two remaining axes in ascending order: axis 0 gives 1 and 2, axis 1
        // gives 0 and 2, axis 2 gives 0 and 1.
        const int b = axis == 2 ? 1 : 2;
        std::vector<float> image(static_cast<size_t>(n[a]) * n[b], static_cast<float>(kEmpty));
        for (int j = 0; j < n[b]; ++j)
            for (int i = 0; i < n[a]; ++i) {
                double start[3] = {0, 0, 0};
                double step[3] = {0, 0, 0};
                start[a] = i;
                start[b] = j;
                step[axis] = 1.0;
                double lo = 0.0;
                double hi = n[axis] - 1;
                if (!Stretch(voxels, start, step, lo, hi))
                    continue;
                // Rounds inwards to whole voxels: 2.3 to 5.7 reads 3 to 5, while 2.3 to 2.8 gives
                // first 3 and last 2, so nothing is read and the column stays at kEmpty.
                const int first = std::max(0, static_cast<int>(std::ceil(lo)));
                const int last = std::min(n[axis] - 1, static_cast<int>(std::floor(hi)));
                int best = std::numeric_limits<int>::min();
                int index[3] = {0, 0, 0};
                index[a] = i;
                index[b] = j;
                for (int k = first; k <= last; ++k) {
                    index[axis] = k;
                    const auto* voxel = reinterpret_cast<const short*>(m_samples.base + m_samples.x[index[0]] +
                                                                       m_samples.y[index[1]] + m_samples.z[index[2]]);
                    best = std::max(best, static_cast<int>(*voxel));
                }
                if (first <= last)
                    image[static_cast<size_t>(j) * n[a] + i] = static_cast<float>(Hounsfield(best));
            }
        auto at = [&](int ii, int jj) {
            return static_cast<double>(image[static_cast<size_t>(std::min(jj, n[b] - 1)) * n[a] + std::min(ii, n[a] - 1)]);
        };
        for (int v = 0; v < plane.height; ++v)
            for (int u = 0; u < plane.width; ++u) {
                const double p[3] = {origin.x + u * across.x + v * below.x, origin.y + u * across.y + v * below.y,
                                     origin.z + u * across.z + v * below.z};
                const double x = p[a];
                const double y = p[b];
                // Written as a negated test so that a NaN coordinate is skipped too.
                if (!(x >= 0.0 && y >= 0.0 && x <= n[a] - 1 && y <= n[b] - 1))
                    continue;
                // Stops at the last pair of columns, so the far edge is still interpolated: with
                // 512 columns x = 511 gives i = 510 and fx = 1. A single column gives i = 0 and fx
                // = 0.
                const int i = std::min(static_cast<int>(x), std::max(0, n[a] - 2));
                const int j = std::min(static_cast<int>(y), std::max(0, n[b] - 2));
                const double fx = n[a] > 1 ? x - i : 0.0;
                const double fy = n[b] > 1 ? y - j : 0.0;
                // Empty columns take part in the blend: halfway between 200 HU and an empty
                // neighbour the result is -400 HU, which softens the clip's edge.
                const double hu = (at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fy) +
                                  (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fy;
                pixels[static_cast<size_t>(v) * plane.width + u] = Grey(hu, window);
            }
        return;
    }
    // A turned view: trilinear samples one voxel apart, only along the ray's inside stretch.
    CVVect4D step = m_pcsToRvs * CVVect4D(depth.x, depth.y, depth.z, 0.0);
    step.w = 0.0;
    // Normalising in voxel space makes one unit of t one voxel of travel, whatever the voxel
    // spacing.
    if (step.Normalize() == 0)
        return;
    const double reach = std::sqrt(static_cast<double>(n[0]) * n[0] + static_cast<double>(n[1]) * n[1] +
                                   static_cast<double>(n[2]) * n[2]);
    const double direction[3] = {step.x, step.y, step.z};
    for (int v = 0; v < plane.height; ++v)
        for (int u = 0; u < plane.width; ++u) {
            const double at[3] = {origin.x + u * across.x + v * below.x, origin.y + u * across.y + v * below.y,
                                  origin.z + u * across.z + v * below.z};
            // t = 0 lies on the picture plane, and the ray reaches half the volume's diagonal to
            // either side. For 512 x 512 x 100 voxels the diagonal is about 731, so t runs from
            // about -365.5 to 365.5.
            double lo = -reach / 2.0;
            double hi = reach / 2.0;
            if (!Stretch(voxels, at, direction, lo, hi))
                continue;
            int best = kOutside;
            // Starting at a whole t keeps the samples at fixed distances from the picture plane,
            // so moving the clip adds or drops samples without shifting the others.
            for (double t = std::ceil(lo); t <= hi; t += 1.0) {
                const double p[3] = {at[0] + t * direction[0], at[1] + t * direction[1], at[2] + t * direction[2]};
                const int value = FixedPointTrilinearSample(m_samples, p);
                if (value != kOutside)
                    best = std::max(best, value);
            }
            if (best != kOutside)
                pixels[static_cast<size_t>(v) * plane.width + u] = Grey(Hounsfield(best), window);
        }
}
