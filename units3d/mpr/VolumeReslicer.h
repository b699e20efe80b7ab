// The volume's pictures that the MPR and MIP units show: a plane through the volume (axial,
// coronal, sagittal or any oblique one) resampled trilinearly, and the maximum along a viewing
// direction, both windowed to grey. A picture's pixel (u, v) shows the patient point
// centre + (u - w/2 + 0.5) s right + (v - h/2 + 0.5) s down, s millimetres a pixel. Rows are
// shared out to every core.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VolumeSampler.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CVVolumeData;

// Half-spaces normal . x + constant <= 0 in patient millimetres that a clipped projection keeps:
// the slab's two planes or a cut plane's one, and the crop box's faces.
struct SLAB_CLIP {
    static constexpr int kMaxPlanes = 8;
    int count = 0;
    CVVect4D normal[kMaxPlanes];
    double constant[kMaxPlanes] = {};
};

struct PICTURE_PLANE {
    CVVect4D centre;  // patient millimetres
    CVVect4D right;   // unit vectors in the patient's axes
    CVVect4D down;
    double mmPerPixel = 1.0;
    int width = 0;
    int height = 0;
};

struct GREY_WINDOW {
    double centre = 40.0;
    double width = 400.0;
};

class CVVolumeReslicer {
public:
    // false when the volume has no 16-bit samples or no geometry.
    bool Attach(CVVolumeData* volume);
    void Detach();
    bool IsAttached() const { return m_samples.base != nullptr; }

    // The volume's centre and its voxel edges in patient millimetres.
    CVVect4D Centre() const;
    double VoxelSize() const;
    // Millimetres from one voxel to the next along the direction (a unit vector).
    double VoxelStepAlong(const CVVect4D& direction) const;
    // Millimetres a pixel that show the whole volume along right and down in w x h pixels.
    double FitScale(const CVVect4D& right, const CVVect4D& down, int width, int height) const;

    // 32-bit pixels, rows top first, width a row. Outside the volume is black.
    void Reslice(const PICTURE_PLANE& plane, const GREY_WINDOW& window, unsigned int* pixels) const;
    // The stored values under the plane's pixels, rows top first; outside the volume -32768.
    void ResliceStored(const PICTURE_PLANE& plane, std::int16_t* pixels) const;
    // A curved picture of rows x starts.size () pixels, rows top first: column k shows the voxel
    // points starts[k] + j step (voxel indexes) down its rows j.
    void ResliceAlong(const std::vector<CVVect4D>& starts, const CVVect4D& step, int rows, const GREY_WINDOW& window,
                      unsigned int* pixels) const;
    // The maximum along right x down over the whole volume.
    void MaximumProjection(const PICTURE_PLANE& plane, const GREY_WINDOW& window, unsigned int* pixels);

    // The same over the voxels inside the clip only; a ray that meets none shows -1000 HU.
    void MaximumProjectionWithin(const PICTURE_PLANE& plane, const GREY_WINDOW& window, const SLAB_CLIP& clip,
                                 unsigned int* pixels) const;

    // The patient point of a picture pixel.
    static CVVect4D PointOf(const PICTURE_PLANE& plane, double u, double v);
    double Hounsfield(int stored) const { return stored * m_slope + m_intercept; }

    // The voxel-to-patient matrix of the volume (columns: a row step, a column step, a slice
    // step and the first slice's position).
    static CVMatrix4D VoxelToPatient(CVVolumeData* volume);

private:
    // The voxel axis along the direction (0 to 2), -1 when none is within half a degree.
    int AlignedAxis(const CVVect4D& direction) const;
    const std::vector<float>& ProjectionAlong(int axis);
    double ProjectionSample(int axis, const double p[3]) const;

    VOLUME_SAMPLES m_samples;
    CVMatrix4D m_pcsToRvs;
    CVMatrix4D m_rvsToPcs;
    double m_slope = 1.0;
    double m_intercept = 0.0;
    // The maxima along each voxel axis, made on first use (Hounsfield values).
    std::vector<float> m_projections[3];
    std::mutex m_projectionLock;
};
