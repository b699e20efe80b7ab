/*
 * Gives the image capture the numbers behind an MPR cell: the raw samples of its plane, and the
 * geometry and window that belong to them. CaptureAt sets the pressed cell on the raw image before
 * the drag starts, since GetRawImage and Answer both work from that cell. Both ask the view for
 * the plane and volume at the time of the call, so they follow what the view holds then.
 */
#include "units3d/capture/V3DUnitCapture.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/WindowingParamIds.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeSampler.h"
#include "base/PtrArray.h"
#include "units3d/view/V3DUnitView.h"
#include "view3d/VUICapture.h"

#include <algorithm>
#include <memory>

namespace v3dunitcapture {

// Marks a pixel whose sample lies outside the volume; it is replaced before the picture is handed
// out.
constexpr int kOutside = -30000;

} // namespace v3dunitcapture

CV3DUnitRawImage::CV3DUnitRawImage(CV3DUnitView* view) : CVRenderer(0), m_view(view) {}

bool CV3DUnitRawImage::Plane(PICTURE_PLANE& plane) const
{
    // An empty plane is refused as well, so callers can count on at least one pixel.
    return m_view != nullptr && m_view->GetPlane(m_cell, plane) && plane.width > 0 && plane.height > 0;
}

short* CV3DUnitRawImage::GetRawImage(CSize* size)
{
    PICTURE_PLANE plane;
    CVVolumeData* volume = m_view != nullptr ? m_view->GetVolume() : nullptr;
    // The size is zeroed first, so a failed call leaves 0 by 0 along with the null pointer.
    if (size != nullptr)
        *size = CSize(0, 0);
    // The result is 16 bits a pixel, and volumes with another sample size are turned down.
    if (volume == nullptr || !Plane(plane) || volume->GetRawSamples() == nullptr || volume->GetBytePerVoxel() != 2)
        return nullptr;
    const VOLUME_SAMPLES samples{volume->GetRawSamples(), volume->GetXIndexTable64(), volume->GetYIndexTable64(),
                                 volume->GetZIndexTable64(), volume->GetVolX(), volume->GetVolY(), volume->GetSliceNum()};
    CVMatrix4D toVoxel;
    if (CVVolumeReslicer::VoxelToPatient(volume).TryInverse(toVoxel) == 0)
        return nullptr;
    std::vector<int> values(static_cast<size_t>(plane.width) * plane.height, v3dunitcapture::kOutside);
    int lowest = 0;
    bool inside = false;
    // Bottom row first, as a renderer's raw image runs.
    for (int v = 0; v < plane.height; ++v)
        for (int u = 0; u < plane.width; ++u) {
            const CVVect4D at = toVoxel * CVVolumeReslicer::PointOf(plane, u, v);
            const double p[3] = {at.x, at.y, at.z};
            const int value = FixedPointTrilinearSample(samples, p);
            // The row is flipped here: in a plane 3 wide and 4 high, pixel u 1 of the top row goes
            // to index 3 * 3 + 1 = 10.
            values[static_cast<size_t>(plane.height - 1 - v) * plane.width + u] = value;
            if (value != v3dunitcapture::kOutside) {
                // The first sample inside replaces the initial 0 instead of being compared with
                // it; otherwise values of 80 and 120 would give a lowest of 0. If the plane misses
                // the volume, 0 stays and fills the picture.
                lowest = inside ? std::min(lowest, value) : value;
                inside = true;
            }
        }
    // Outside the volume the picture is black: the lowest value it shows.
    m_raw.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        m_raw[i] = static_cast<short>(values[i] == v3dunitcapture::kOutside ? lowest : values[i]);
    if (size != nullptr)
        *size = CSize(plane.width, plane.height);
    // The buffer belongs to this object and the next call overwrites it, so the caller must not
    // free it or keep the pointer.
    return m_raw.data();
}

int CV3DUnitRawImage::Answer(std::uint64_t id, void* value)
{
    PICTURE_PLANE plane;
    CVVolumeData* volume = m_view != nullptr ? m_view->GetVolume() : nullptr;
    // The value's type depends on the id, so the caller must pass storage that fits the case
    // below. Ids under another unit name get 0.
    if (value == nullptr || volume == nullptr || CVParamIDGen::FetchFUName(id) != L"MPR" || !Plane(plane))
        return 0;
    CVVect4D normal = plane.right.CrossProduct(plane.down);
    normal.w = 0.0;
    normal.Normalize();
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kViewing3DTransform: {
        // Image axes to patient directions: right, down, normal; this is its inverse.
        const CVMatrix4D toPatient(plane.right.x, plane.down.x, normal.x, 0.0, plane.right.y, plane.down.y, normal.y,
                                   0.0, plane.right.z, plane.down.z, normal.z, 0.0, 0.0, 0.0, 0.0, 1.0);
        CVMatrix4D inverse;
        if (toPatient.TryInverse(inverse) == 0)
            return 0;
        *static_cast<CVMatrix4D*>(value) = inverse;
        return 2;
    }
    case corbant::kMPRPlane: {
        // Origin (bottom left), end of the first edge (bottom right), end of the second (top left).
        CVMatrix4D toVoxel;
        if (CVVolumeReslicer::VoxelToPatient(volume).TryInverse(toVoxel) == 0)
            return 0;
        auto* points = static_cast<CPtrArray*>(value);
        // Corners are pixel indices with v growing downward: a plane 512 by 256 gives (0, 255),
        // (511, 255) and (0, 0). The order matters, as the points carry no labels.
        const double corners[3][2] = {{0.0, plane.height - 1.0}, {plane.width - 1.0, plane.height - 1.0}, {0.0, 0.0}};
        for (const auto& c : corners) {
            const CVVect4D voxel = toVoxel * CVVolumeReslicer::PointOf(plane, c[0], c[1]);
            // The points are allocated here and handed over through the array; nothing in this
            // class deletes them.
            points->Add(new CVPoint3D<double>(voxel.x, voxel.y, voxel.z));
        }
        return 2;
    }
    // The centre is answered in NVS coordinates, unlike the corners above, which are voxel
    // positions.
    case corbant::kMPRPlaneCentre: {
        const CVVect4D centre = volume->GetCoordinateConverter()->ConvertPCStoNVS(
            CVVect4D(plane.centre.x, plane.centre.y, plane.centre.z, 1.0));
        auto* out = static_cast<double*>(value);
        out[0] = centre.x;
        out[1] = centre.y;
        out[2] = centre.z;
        return 2;
    }
    case corbant::kViewing3DPixelSpacing:
        static_cast<double*>(value)[0] = plane.mmPerPixel;
        static_cast<double*>(value)[1] = plane.mmPerPixel;
        return 2;
    case corbant::kViewing3DZoom:
        *static_cast<double*>(value) = 1.0;
        return 2;
    case corbant::kWindowWidth:
    case corbant::kWindowCentre: {
        const GREY_WINDOW window = m_view->GetWindow();
        // The cast cuts off a fraction instead of rounding it.
        static_cast<int*>(value)[0] = static_cast<int>(CVParamIDGen::FetchID(id) == corbant::kWindowWidth ? window.width : window.centre);
        return 2;
    }
    default:
        return 0;
    }
}

namespace units3d {

void AddCapture(CV3DUnitView& view)
{
    // The capture reads the toolbox's capture button from the unit's own tool group.
    auto* capture = new CVUICapture;
    capture->SetPriority(0);
    view.AddComponent(capture);
}

int CaptureAt(CV3DUnitView& view, CV3DUnitRawImage* raw, unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    for (int i = 0; i < view.GetComponentCount(); ++i)
        if (auto* capture = dynamic_cast<CVUICapture*>(view.GetUIComponent(i))) {
            // The cell must be set before the drag starts, because the capture may ask for the raw
            // image during that call.
            if (raw != nullptr)
                raw->SetCell(view.CellIndexAt(*point));
            // The first capture component found decides; a result other than 2 counts as not
            // taken.
            return capture->StartDragging(flags, point) == 2 ? 2 : 0;
        }
    return 0;
}

} // namespace units3d
