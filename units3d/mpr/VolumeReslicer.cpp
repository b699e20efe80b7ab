/*
 * Turns a loaded 16-bit volume into grey or stored-value images by mapping picture pixels to voxel
 * indices and sampling there. Attach must succeed first: it builds the voxel-to-patient matrix and
 * its inverse and keeps the sample pointers, which the reslicing methods share. These methods map
 * a plane's corner and its two pixel steps once, then walk the rows in parallel bands.
 * MaximumProjection takes one of two paths: views along a volume axis sample a cached projection
 * image, others cast a ray for each pixel. Detach drops both the samples and the cached images.
 */
#include "units3d/mpr/VolumeReslicer.h"
#include "base/UsableCores.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <thread>

namespace volumereslicer {

// Compared with the results of the fixed-point samplers, so it has to agree with the value they
// give for a point outside the volume.
constexpr int kOutside = -30000;

// Runs rows [0, count) on every core, each thread a band of rows.
void ForEachRowBand(int count, const std::function<void(int, int)>& rows)
{
    // Each band gets at least 8 rows, so fewer than 16 rows run on the calling thread. With 8
    // cores, 100 rows make 8 bands: 0 to 12, 12 to 25 and so on up to 100. A band ends where the
    // next begins, so no row is skipped or done twice. The callback runs on several threads at
    // once and may write only to its own rows.
    const int cores = UsableCores();
    const int bands = std::max(1, std::min(cores, count / 8));
    if (bands == 1) {
        rows(0, count);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        const int first = count * b / bands;
        const int last = count * (b + 1) / bands;
        threads.emplace_back([&rows, first, last] { rows(first, last); });
    }
    // The threads hold a reference to the caller's function, so they must all finish before this
    // returns.
    for (std::thread& t : threads)
        t.join();
}

// Maps the window linearly to 0..255 and repeats the grey in the three low bytes. With centre 40
// and width 400 the low end is -160, so 40 HU gives 127.5, cut to 127, or 0x7F7F7F. The width must
// be above zero; the callers check it.
unsigned int GreyPixel(double hu, const GREY_WINDOW& window)
{
    const double low = window.centre - window.width / 2.0;
    const double grey = std::clamp((hu - low) / window.width * 255.0, 0.0, 255.0);
    return static_cast<unsigned int>(grey) * 0x010101u;
}

} // namespace volumereslicer

// The result maps index (i, j, k) to the first slice's position plus i, j and k times one voxel
// step along each axis. Without any slice position it falls back to the coordinate converter's
// matrix.
CVMatrix4D CVVolumeReslicer::VoxelToPatient(CVVolumeData* volume)
{
    // The volume's stacking direction points from its second slice to its first, so the first
    // slice is the one furthest along it: the slices' headers say where it lies (the data
    // unit's own order need not be the slices' order).
    CVVect4D dirs[2] = {CVVect4D(1, 0, 0, 0), CVVect4D(0, 1, 0, 0)};
    volume->GetOrientationVector(dirs);
    CVVect4D stack(0, 0, 1, 0);
    volume->GetVolumeOrientation(stack);
    stack.w = 0.0;
    stack.Normalize();
    bool found = false;
    CVVect4D first(0, 0, 0, 1);
    double furthest = 0.0;
    CVDataSeriesInfo* series = volume->GetSeries();
    if (series != nullptr)
        for (CVDataInstanceInfo* instance : series->Instances().GetInstanceInfos()) {
            CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
            if (frame == nullptr)
                continue;
            double p[3] = {0, 0, 0};
            frame->GetPosition(&p[0], &p[1], &p[2]);
            // The dot product with the unit stacking direction is the slice's place along the
            // stack. For direction (0,0,1) and slices at z 10 and 12, the one at 12 is the first.
            const double along = p[0] * stack.x + p[1] * stack.y + p[2] * stack.z;
            if (!found || along > furthest) {
                found = true;
                furthest = along;
                first = CVVect4D(p[0], p[1], p[2], 1.0);
            }
        }
    if (!found)
        return volume->GetCoordinateConverter()->GetMatrixRVStoPCS();
    const double interval = volume->GetSliceInterval();
    const CVVect4D a = dirs[0] * volume->GetPixelSpace();
    const CVVect4D b = dirs[1] * volume->GetRowSpace();
    // The slice index grows away from the first slice, against the stacking direction, hence the
    // minus. In the example above, with interval 2, index 1 lands at z 10.
    const CVVect4D c = stack * -interval;
    return CVMatrix4D(a.x, b.x, c.x, first.x, a.y, b.y, c.y, first.y, a.z, b.z, c.z, first.z, 0, 0, 0, 1);
}

bool CVVolumeReslicer::Attach(CVVolumeData* volume)
{
    // Detaching first means that a refused volume leaves the reslicer empty instead of still
    // showing the previous one, and that no projection of the old volume survives.
    Detach();
    if (volume == nullptr || volume->IsVolumeLoaded() == 0 || volume->GetRawSamples() == nullptr ||
        volume->GetBytePerVoxel() != 2)
        return false;
    // Only pointers into the volume are taken, no samples are copied: the volume must stay loaded
    // until Detach or the next Attach.
    VOLUME_SAMPLES samples{volume->GetRawSamples(),    volume->GetXIndexTable64(), volume->GetYIndexTable64(),
                           volume->GetZIndexTable64(), volume->GetVolX(),          volume->GetVolY(),
                           volume->GetSliceNum()};
    if (samples.x == nullptr || samples.y == nullptr || samples.z == nullptr || samples.nx < 1 || samples.ny < 1 ||
        samples.nz < 1)
        return false;
    const CVMatrix4D toPatient = VoxelToPatient(volume);
    CVMatrix4D toVoxel;
    // A singular or non-finite matrix, as from a zero spacing, has no usable inverse, and each
    // reslice needs one. The members are set only after this last check.
    if (!std::isfinite(toPatient.GetDet()) || toPatient.TryInverse(toVoxel) == 0)
        return false;
    m_samples = samples;
    m_rvsToPcs = toPatient;
    m_pcsToRvs = toVoxel;
    // The loader stores the volume's samples in Hounsfield units already.
    m_slope = 1.0;
    m_intercept = 0.0;
    return true;
}

void CVVolumeReslicer::Detach()
{
    m_samples = VOLUME_SAMPLES();
    const std::lock_guard<std::mutex> lock(m_projectionLock);
    // ProjectionAlong takes a non-empty image as finished, so emptying them is what makes it
    // compute again for the next volume.
    for (auto& projection : m_projections)
        projection.clear();
}

// Integer indices are voxel centres, so the middle of 0..n-1 is (n-1)/2: 255.5 for 512 voxels.
CVVect4D CVVolumeReslicer::Centre() const
{
    return m_rvsToPcs * CVVect4D((m_samples.nx - 1) / 2.0, (m_samples.ny - 1) / 2.0, (m_samples.nz - 1) / 2.0, 1.0);
}

// The length of one index step along x in patient space; row and slice spacing do not enter.
double CVVolumeReslicer::VoxelSize() const
{
    const CVVect4D a = m_rvsToPcs * CVVect4D(0, 0, 0, 1.0);
    const CVVect4D b = m_rvsToPcs * CVVect4D(1, 0, 0, 1.0);
    return (b - a).Magnitude();
}

// Gives the patient distance along a unit direction that covers one unit of index space. Along
// slices 5 mm apart, 1 mm is 0.2 of an index, so the answer is 5. A zero direction gives 1.0,
// which keeps a caller's step from being zero.
double CVVolumeReslicer::VoxelStepAlong(const CVVect4D& direction) const
{
    CVVect4D voxel = m_pcsToRvs * CVVect4D(direction.x, direction.y, direction.z, 0.0);
    const double cells = std::sqrt(voxel.x * voxel.x + voxel.y * voxel.y + voxel.z * voxel.z);
    return cells > 0.0 ? 1.0 / cells : 1.0;
}

// Projects the eight corner voxels on the picture's axes and returns the mm per pixel at which
// their whole extent fits.
double CVVolumeReslicer::FitScale(const CVVect4D& right, const CVVect4D& down, int width, int height) const
{
    double lo[2] = {1e300, 1e300};
    double hi[2] = {-1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number pick the low or high end of x, y and z.
        const CVVect4D p =
            m_rvsToPcs * CVVect4D((corner & 1) ? m_samples.nx - 1 : 0, (corner & 2) ? m_samples.ny - 1 : 0,
                                  (corner & 4) ? m_samples.nz - 1 : 0, 1.0);
        const double along[2] = {p.DotProduct(right), p.DotProduct(down)};
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], along[k]);
            hi[k] = std::max(hi[k], along[k]);
        }
    }
    // The larger ratio wins so that both directions fit: 300 by 200 mm in 600 by 200 pixels needs
    // 0.5 and 1.0, so 1.0 is used.
    const double scale = std::max((hi[0] - lo[0]) / std::max(1, width), (hi[1] - lo[1]) / std::max(1, height));
    return scale > 0.0 ? scale : 1.0;
}

// The half pixel makes u and v refer to pixel centres, with the plane's centre in the middle of
// the picture. For width 4, columns 0 and 3 lie at -1.5 and +1.5 pixels.
CVVect4D CVVolumeReslicer::PointOf(const PICTURE_PLANE& plane, double u, double v)
{
    const double a = (u - plane.width / 2.0 + 0.5) * plane.mmPerPixel;
    const double b = (v - plane.height / 2.0 + 0.5) * plane.mmPerPixel;
    return CVVect4D(plane.centre.x + a * plane.right.x + b * plane.down.x,
                    plane.centre.y + a * plane.right.y + b * plane.down.y,
                    plane.centre.z + a * plane.right.z + b * plane.down.z, 1.0);
}

void CVVolumeReslicer::Reslice(const PICTURE_PLANE& plane, const GREY_WINDOW& window, unsigned int* pixels) const
{
    if (pixels == nullptr || plane.width < 1 || plane.height < 1)
        return;
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones. The picture is blacked, not left with old contents.
    if (!IsAttached() || !(window.width > 0.0)) {
        std::fill_n(pixels, static_cast<size_t>(plane.width) * plane.height, 0u);
        return;
    }
    // The mapping from pixel to voxel is affine, so three mapped points fix it: any pixel is the
    // origin plus u times across plus v times below. This saves a matrix product per pixel.
    const CVVect4D origin = m_pcsToRvs * PointOf(plane, 0, 0);
    const CVVect4D across = m_pcsToRvs * PointOf(plane, 1, 0) - origin;
    const CVVect4D below = m_pcsToRvs * PointOf(plane, 0, 1) - origin;
    const double step[3] = {across.x, across.y, across.z};
    volumereslicer::ForEachRowBand(plane.height, [&](int first, int last) {
        // One row buffer per band; sharing it between threads would mix their samples.
        std::vector<int> values(static_cast<size_t>(plane.width));
        for (int v = first; v < last; ++v) {
            unsigned int* row = pixels + static_cast<size_t>(v) * plane.width;
            // Computed from the row number, not added up row by row, so a band can start anywhere
            // and rounding errors do not build up.
            const double start[3] = {origin.x + v * below.x, origin.y + v * below.y, origin.z + v * below.z};
            FixedPointTrilinearRow(m_samples, start, step, plane.width, values.data());
            for (int u = 0; u < plane.width; ++u) {
                const int value = values[static_cast<size_t>(u)];
                row[u] = value == volumereslicer::kOutside ? 0u : volumereslicer::GreyPixel(Hounsfield(value), window);
            }
        }
    });
}

// Same walk as Reslice, but the sampled values are written without Hounsfield conversion or
// window. The lowest 16-bit value, -32768, marks pixels with no voxel.
void CVVolumeReslicer::ResliceStored(const PICTURE_PLANE& plane, std::int16_t* pixels) const
{
    if (pixels == nullptr || plane.width < 1 || plane.height < 1)
        return;
    constexpr std::int16_t kNoVoxel = std::numeric_limits<std::int16_t>::min();
    // A resliced value keeps clear of the mark of no voxel.
    constexpr int kLowestValue = kNoVoxel + 1;
    constexpr int kHighestValue = std::numeric_limits<std::int16_t>::max();
    if (!IsAttached()) {
        std::fill_n(pixels, static_cast<size_t>(plane.width) * plane.height, kNoVoxel);
        return;
    }
    const CVVect4D origin = m_pcsToRvs * PointOf(plane, 0, 0);
    const CVVect4D across = m_pcsToRvs * PointOf(plane, 1, 0) - origin;
    const CVVect4D below = m_pcsToRvs * PointOf(plane, 0, 1) - origin;
    const double step[3] = {across.x, across.y, across.z};
    volumereslicer::ForEachRowBand(plane.height, [&](int first, int last) {
        std::vector<int> values(static_cast<size_t>(plane.width));
        for (int v = first; v < last; ++v) {
            std::int16_t* row = pixels + static_cast<size_t>(v) * plane.width;
            const double start[3] = {origin.x + v * below.x, origin.y + v * below.y, origin.z + v * below.z};
            FixedPointTrilinearRow(m_samples, start, step, plane.width, values.data());
            for (int u = 0; u < plane.width; ++u) {
                const int value = values[static_cast<size_t>(u)];
                // Clamping before the cast keeps a value from wrapping round: a sample of -32768
                // is stored as -32767 and so stays distinct from the mark.
                row[u] = value == volumereslicer::kOutside
                             ? kNoVoxel
                             : static_cast<std::int16_t>(std::clamp(value, kLowestValue, kHighestValue));
            }
        }
    });
}

// Each column has its own start and all share one step per row, so the columns need not lie in a
// flat plane. Starts and step are in voxel indices, not patient mm: they go to the sampler without
// m_pcsToRvs. The pixel buffer holds rows times starts.size() values.
void CVVolumeReslicer::ResliceAlong(const std::vector<CVVect4D>& starts, const CVVect4D& step, int rows,
                                    const GREY_WINDOW& window, unsigned int* pixels) const
{
    const int columns = static_cast<int>(starts.size());
    if (pixels == nullptr || rows < 1 || columns < 1)
        return;
    if (!IsAttached() || !(window.width > 0.0)) {
        std::fill_n(pixels, static_cast<size_t>(columns) * rows, 0u);
        return;
    }
    volumereslicer::ForEachRowBand(rows, [&](int first, int last) {
        for (int v = first; v < last; ++v) {
            unsigned int* row = pixels + static_cast<size_t>(v) * columns;
            for (int u = 0; u < columns; ++u) {
                const CVVect4D& s = starts[static_cast<size_t>(u)];
                const double p[3] = {s.x + v * step.x, s.y + v * step.y, s.z + v * step.z};
                const int value = FixedPointTrilinearSample(m_samples, p);
                row[u] = value == volumereslicer::kOutside ? 0u : volumereslicer::GreyPixel(Hounsfield(value), window);
            }
        }
    });
}

// Returns the volume axis that the direction follows within half a degree, either way along it, or
// -1. The angle is measured in index space, after the voxel spacing is divided out. The limit, a
// cosine of about 0.99996, can be met by one axis at most.
int CVVolumeReslicer::AlignedAxis(const CVVect4D& direction) const
{
    CVVect4D voxel = m_pcsToRvs * CVVect4D(direction.x, direction.y, direction.z, 0.0);
    voxel.w = 0.0;
    if (voxel.Normalize() == 0)
        return -1;
    const double parts[3] = {std::fabs(voxel.x), std::fabs(voxel.y), std::fabs(voxel.z)};
    for (int k = 0; k < 3; ++k)
        if (parts[k] > std::cos(0.5 * 3.14159265358979323846 / 180.0))
            return k;
    return -1;
}

// Computes the maximum along an axis on first use and keeps it until Detach, which also ends the
// use of the returned reference. The lock is held during the whole computation, so a second caller
// waits and then finds the finished image. A volume must be attached.
const std::vector<float>& CVVolumeReslicer::ProjectionAlong(int axis)
{
    const std::lock_guard<std::mutex> lock(m_projectionLock);
    std::vector<float>& out = m_projections[axis];
    if (!out.empty())
        return out;
    // The image spans the two other axes in their order (x before y before z).
    const int n[3] = {m_samples.nx, m_samples.ny, m_samples.nz};
    // Axis 0 gives a y-z image, axis 1 an x-z image and axis 2 an x-y image; ProjectionSample must
    // choose a and b in the same way.
    const int a = axis == 0 ? 1 : 0;
    const int b = axis == 2 ? 1 : 2;
    out.assign(static_cast<size_t>(n[a]) * n[b], -1e30f);
    volumereslicer::ForEachRowBand(n[b], [&](int first, int last) {
        for (int j = first; j < last; ++j)
            for (int i = 0; i < n[a]; ++i) {
                int index[3] = {0, 0, 0};
                index[a] = i;
                index[b] = j;
                // The lowest 16-bit value, so the first voxel read can only equal or raise it.
                int best = -32768;
                for (int k = 0; k < n[axis]; ++k) {
                    index[axis] = k;
                    // The three table entries add up to the voxel's offset from the base. The cast
                    // to short is why Attach accepts only two bytes per voxel.
                    const auto* voxel = reinterpret_cast<const short*>(m_samples.base + m_samples.x[index[0]] +
                                                                       m_samples.y[index[1]] + m_samples.z[index[2]]);
                    best = std::max(best, static_cast<int>(*voxel));
                }
                out[static_cast<size_t>(j) * n[a] + i] = static_cast<float>(Hounsfield(best));
            }
    });
    return out;
}

// Interpolates between four pixels of the cached image; the coordinate of p along the axis is
// ignored. ProjectionAlong must have run for this axis, since the image is read here without a
// check or the lock.
double CVVolumeReslicer::ProjectionSample(int axis, const double p[3]) const
{
    const int n[3] = {m_samples.nx, m_samples.ny, m_samples.nz};
    const int a = axis == 0 ? 1 : 0;
    const int b = axis == 2 ? 1 : 2;
    const double x = p[a];
    const double y = p[b];
    // NaN coordinates fail this test too, and the NaN result tells the caller to leave the pixel
    // alone.
    if (!(x >= 0.0 && y >= 0.0 && x <= n[a] - 1 && y <= n[b] - 1))
        return std::nan("");
    // Held to n-2 so that the last pixel is still reached through a full pair: for n 4 and x 3, i
    // is 2 and fx is 1. With a single pixel, i and fx are 0 and the lookup clamps the neighbour.
    const int i = std::min(static_cast<int>(x), std::max(0, n[a] - 2));
    const int j = std::min(static_cast<int>(y), std::max(0, n[b] - 2));
    const double fx = n[a] > 1 ? x - i : 0.0;
    const double fy = n[b] > 1 ? y - j : 0.0;
    const std::vector<float>& image = m_projections[axis];
    auto at = [&](int ii, int jj) {
        return static_cast<double>(image[static_cast<size_t>(std::min(jj, n[b] - 1)) * n[a] + std::min(ii, n[a] - 1)]);
    };
    return (at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fy) +
           (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fy;
}

void CVVolumeReslicer::MaximumProjection(const PICTURE_PLANE& plane, const GREY_WINDOW& window, unsigned int* pixels)
{
    if (pixels == nullptr || plane.width < 1 || plane.height < 1)
        return;
    // Blacked before anything else, because both paths below write only the pixels whose ray meets
    // the volume.
    std::fill_n(pixels, static_cast<size_t>(plane.width) * plane.height, 0u);
    if (!IsAttached() || !(window.width > 0.0))
        return;
    CVVect4D depth = plane.right.CrossProduct(plane.down);
    depth.w = 0.0;
    depth.Normalize();
    const int axis = AlignedAxis(depth);
    const CVVect4D origin = m_pcsToRvs * PointOf(plane, 0, 0);
    const CVVect4D across = m_pcsToRvs * PointOf(plane, 1, 0) - origin;
    const CVVect4D below = m_pcsToRvs * PointOf(plane, 0, 1) - origin;
    if (axis >= 0) {
        // Called before the bands start, so the image is complete when their threads read it
        // through ProjectionSample.
        ProjectionAlong(axis);
        volumereslicer::ForEachRowBand(plane.height, [&](int first, int last) {
            for (int v = first; v < last; ++v)
                for (int u = 0; u < plane.width; ++u) {
                    const double p[3] = {origin.x + u * across.x + v * below.x, origin.y + u * across.y + v * below.y,
                                         origin.z + u * across.z + v * below.z};
                    const double hu = ProjectionSample(axis, p);
                    if (!std::isnan(hu))
                        pixels[static_cast<size_t>(v) * plane.width + u] = volumereslicer::GreyPixel(hu, window);
                }
        });
        return;
    }
    // A turned view: the maximum of trilinear samples one voxel apart along the ray.
    CVVect4D step = m_pcsToRvs * CVVect4D(depth.x, depth.y, depth.z, 0.0);
    step.w = 0.0;
    if (step.Normalize() == 0)
        return;
    // The volume's diagonal in voxels, the longest line inside it. For 512 by 512 by 100 it is
    // about 731, so each ray takes about 731 samples, half on either side of the plane.
    const double reach =
        std::sqrt(static_cast<double>(m_samples.nx) * m_samples.nx + static_cast<double>(m_samples.ny) * m_samples.ny +
                  static_cast<double>(m_samples.nz) * m_samples.nz);
    volumereslicer::ForEachRowBand(plane.height, [&](int first, int last) {
        for (int v = first; v < last; ++v)
            for (int u = 0; u < plane.width; ++u) {
                const CVVect4D at(origin.x + u * across.x + v * below.x, origin.y + u * across.y + v * below.y,
                                  origin.z + u * across.z + v * below.z, 1.0);
                int best = volumereslicer::kOutside;
                for (double t = -reach / 2.0; t <= reach / 2.0; t += 1.0) {
                    const double p[3] = {at.x + t * step.x, at.y + t * step.y, at.z + t * step.z};
                    const int value = FixedPointTrilinearSample(m_samples, p);
                    if (value != volumereslicer::kOutside)
                        best = std::max(best, value);
                }
                // A ray that met no voxel keeps the outside value, and its pixel stays black.
                if (best != volumereslicer::kOutside)
                    pixels[static_cast<size_t>(v) * plane.width + u] =
                        volumereslicer::GreyPixel(Hounsfield(best), window);
            }
    });
}
