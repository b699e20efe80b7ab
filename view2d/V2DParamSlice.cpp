// The matrices of a 2D image for the segmentation layer: the image's pixel grid against the
// view (the shown zoom, pan, turn and mirror) and against the volume made of its series (the
// image is the volume's slice whose row is the image's).
#include "view2d/V2DParam.h"

#include "api/framework/VMatrix4D.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"

namespace {
constexpr unsigned int kSliceVolumeToRaw = 10059;
constexpr unsigned int kSliceRawToView = 10060;
} // namespace

std::optional<int> CV2DParam::GetSliceMatrix(unsigned int id, void* value)
{
    if (id != kSliceVolumeToRaw && id != kSliceRawToView)
        return std::nullopt;
    auto* matrix = static_cast<CVMatrix4D*>(value);
    if (id == kSliceRawToView) {
        // The mapping is affine: three images of points give it whole.
        const CVPoint3D<double> o = ConvertImage2View(CVPoint3D<double>(0, 0, 0));
        const CVPoint3D<double> a = ConvertImage2View(CVPoint3D<double>(1, 0, 0));
        const CVPoint3D<double> b = ConvertImage2View(CVPoint3D<double>(0, 1, 0));
        *matrix = CVMatrix4D(a.x - o.x, b.x - o.x, 0, o.x, a.y - o.y, b.y - o.y, 0, o.y, 0, 0, 1, 0, 0, 0, 0, 1);
        return 2;
    }
    CVDataUnit* unit = GetDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    int cx = 0, cy = 0, cz = 0;
    if (volume != nullptr)
        volume->GetVolumeDimension(cx, cy, cz);
    if (cx <= 0 || cy <= 0 || cz <= 0 || m_width <= 0 || m_height <= 0 || m_sliceIndex < 0)
        return 0;
    int slice = -1;
    for (int k = 0; k < cz && slice < 0; ++k)
        if (volume->GetInstanceIndex(k) == m_sliceIndex)
            slice = k;
    // An image that is no slice of the volume has no place in it.
    if (slice < 0)
        return 0;
    const double sx = static_cast<double>(m_width) / cx, sy = static_cast<double>(m_height) / cy;
    *matrix = CVMatrix4D(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, -slice, 0, 0, 0, 1);
    return 2;
}
