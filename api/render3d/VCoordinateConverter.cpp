/*
 * Derives the matrices between voxel, gantry, normalised and patient space from a volume's
 * geometry. SetGantryInfo must come first, because SetNormalizeInfo and SetPatientInfo both push
 * voxel positions through its matrix. RefreshConverter runs the three in that order and then
 * combines the results; calling a setter alone leaves the combined matrices as they were.
 */
#include "api/render3d/VCoordinateConverter.h"

#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <cmath>

namespace {

// The unit direction, or the fallback for one of no length.
CVVect4D UnitDirectionOr(CVVect4D v, const CVVect4D& fallback)
{
    if (v.Magnitude() == 0.0)
        v = fallback;
    v.Normalize();
    v.w = 0.0;
    return v;
}

// A flat axis would scale by infinity: it keeps its own extent.
double NormalizingScale(double extent)
{
    return extent > 0.0 ? 1.0 / extent : 1.0;
}

} // namespace

int CVCoordinateConverter::SetGantryInfo(CVVect4D rowDir, CVVect4D colDir, CVVect4D sliceDir, double zRatio, int cx,
                                         int cy, int cz, double yRatio)
{
    CVMatrix4D t;
    // Centres the index range: with cx = 512, the columns 0 to 511 become -255.5 to 255.5.
    t.Translate((1.0 - cx) / 2.0, (1.0 - cy) / 2.0, (1.0 - cz) / 2.0);
    const CVVect4D row = UnitDirectionOr(rowDir, CVVect4D(1.0, 0.0, 0.0));
    const CVVect4D column = UnitDirectionOr(colDir, CVVect4D(0.0, 1.0, 0.0));
    // Parallel row and column directions have no normal: the slices are taken along z.
    CVVect4D normal = UnitDirectionOr(row.CrossProduct(column), CVVect4D(0.0, 0.0, 1.0));
    // The rows of r are the image axes, so r turns patient directions into image directions and
    // its inverse turns them back.
    const CVMatrix4D r(row.x, row.y, row.z, 0.0, column.x, column.y, column.z, 0.0, normal.x, normal.y, normal.z, 0.0,
                       0.0, 0.0, 0.0, 1.0);
    const CVVect4D s = r.TransformVect3D(sliceDir);
    // The sideways drift of the slices per unit along the normal. A slice direction lying in the
    // image plane has s.z = 0 and gets no shear.
    const double a = s.z != 0.0 ? s.x / s.z : 0.0;
    const double b = s.z != 0.0 ? s.y / s.z : 0.0;
    CVMatrix4D h;
    h.m[0][2] = a;
    h.m[1][2] = b;
    CVMatrix4D scale;
    scale.Scale(1.0, yRatio, zRatio / (1.0 + a * a + b * b));
    // Applied from right to left: centre, scale, shear, turn. Scaling precedes the shear so that a
    // and b act on distances already in pixel units.
    m_rvsToGcs = r.Inverse() * h * scale * t;
    return 1;
}

int CVCoordinateConverter::SetNormalizeInfo(int cx, int cy, int cz)
{
    double low[3] = {0.0, 0.0, 0.0};
    double high[3] = {0.0, 0.0, 0.0};
    // The bits of corner choose the far end of each axis: 5 is (cx - 1, 0, cz - 1). All eight are
    // needed because a turned box may have its extremes at any of them.
    for (int corner = 0; corner < 8; ++corner) {
        const CVVect4D p = m_rvsToGcs * CVVect4D((corner & 1) != 0 ? cx - 1.0 : 0.0, (corner & 2) != 0 ? cy - 1.0 : 0.0,
                                                 (corner & 4) != 0 ? cz - 1.0 : 0.0, 1.0);
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    CVMatrix4D m;
    m.Translate(-low[0], -low[1], -low[2]);
    m.Scale(NormalizingScale(high[0] - low[0]), NormalizingScale(high[1] - low[1]), NormalizingScale(high[2] - low[2]));
    m_gcsToNvs = m;
    return 1;
}

int CVCoordinateConverter::SetPatientInfo(CVVect4D first, CVVect4D last, double pixelSpacing, int cx, int cy, int cz)
{
    // An even slice count puts the middle between two slices: cz = 4 gives 1.5.
    const CVVect4D c = m_rvsToGcs * CVVect4D(0.0, 0.0, (cz - 1.0) / 2.0, 1.0);
    CVMatrix4D m;
    m.Translate(-c.x, -c.y, -c.z);
    m.Scale(pixelSpacing, pixelSpacing, pixelSpacing);
    m.Translate((first.x + last.x) / 2.0, (first.y + last.y) / 2.0, (first.z + last.z) / 2.0);
    m_gcsToPcs = m;
    return 1;
}

int CVCoordinateConverter::RefreshConverter()
{
    if (m_volume == nullptr)
        return 0;
    int cx = 0;
    int cy = 0;
    int cz = 0;
    m_volume->GetVolumeDimension(cx, cy, cz);
    // The z index is the slice index, which the z ratio scales: the slices, not the planes
    // of the corrected volume, are counted here.
    cz = m_volume->GetSliceNum();
    CVVect4D directions[2] = {CVVect4D(1.0, 0.0, 0.0), CVVect4D(0.0, 1.0, 0.0)};
    m_volume->GetOrientationVector(directions);
    CVVect4D slice(0.0, 0.0, 1.0);
    m_volume->GetVolumeOrientation(slice);
    CVVect4D box[2] = {CVVect4D(0.0, 0.0, 0.0), CVVect4D(0.0, 0.0, 0.0)};
    m_volume->GetPatientBoundingBox(box);
    SetGantryInfo(directions[0], directions[1], slice, m_volume->GetRatioZ(), cx, cy, cz, m_volume->GetRatioY());
    SetNormalizeInfo(cx, cy, cz);
    // Only the midpoint of the two positions is used, so their order does not matter.
    SetPatientInfo(box[1], box[0], m_volume->GetPixelSpace(), cx, cy, cz);
    m_rvsToNvs = m_gcsToNvs * m_rvsToGcs;
    m_nvsToRvs = m_rvsToNvs.Inverse();
    m_nvsToPcs = m_gcsToPcs * m_gcsToNvs.Inverse();
    return 1;
}
