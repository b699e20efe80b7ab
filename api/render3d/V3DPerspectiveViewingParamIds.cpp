// The parameter ids of the perspective camera: reading and changing the camera, the field of
// view and the first-hit maps.
#include "api/render3d/V3DPerspectiveViewingParam.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/ParamStreamElement.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "base/CString.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>

using render3dparam::ParamLockScope;

namespace {

constexpr double kPerspectiveDegree = std::numbers::pi / 180.0;

// A unit direction kept with w 1, as the camera's vectors are stored.
CVVect4D StoredDirection(double x, double y, double z)
{
    // w stays 0 while the length is taken, so that it cannot add to it. A vector of zero or
    // non-finite length is kept undivided.
    CVVect4D v(x, y, z, 0.0);
    const double length = v.Magnitude();
    if (length > 0.0 && std::isfinite(length))
        v = CVVect4D(x / length, y / length, z / length, 0.0);
    v.w = 1.0;
    return v;
}

// Width and height of a map handed with id 10074 or 10078: false for an empty or negative size.
bool MapSizeOf(const int* size, long long& cells)
{
    if (size[0] < 1 || size[1] < 1)
        return false;
    // Multiplied in 64 bits: 50000 by 50000 is 2500000000 cells, more than a 32-bit int holds.
    cells = static_cast<long long>(size[0]) * size[1];
    return true;
}

} // namespace

// The nine doubles are position, direction and view-up, three each. The view-up need not be at
// right angles to the direction, since the rebuild that follows in SetParam straightens it.
void CV3DPerspectiveViewingParam::SetCamera(const double* nine)
{
    m_cameraPos = CVPoint3D<double>(nine[0], nine[1], nine[2]);
    m_cameraDir = StoredDirection(nine[3], nine[4], nine[5]);
    m_cameraViewUp = StoredDirection(nine[6], nine[7], nine[8]);
    m_cameraEnable = 1;
    m_forwardStep = 0;
}

// The id decides what type value points to, and the caller has to pass a matching buffer. Runs
// under the lock taken in GetParam.
int CV3DPerspectiveViewingParam::GetCameraValue(unsigned int which, void* value, void* extra)
{
    switch (which) {
    case corbant::kViewing3DMatrix:
        *static_cast<CVMatrix4D*>(value) = m_viewing;
        return 2;
    case corbant::kViewing3DInverse:
        *static_cast<CVMatrix4D*>(value) = m_invViewing;
        return 2;
    case corbant::kViewing3DTransform:
        *static_cast<CVMatrix4D*>(value) = m_transform;
        return 2;
    // Worked out from the present vectors, whereas the transform above dates from the last
    // rebuild; the two can differ while no view or volume is related.
    case corbant::kViewing3DRotation:
        *static_cast<CVMatrix4D*>(value) = CameraRotation();
        return 2;
    case corbant::kCameraFocalLength:
        *static_cast<double*>(value) = m_focalLength;
        return 2;
    case corbant::kCameraFov:
        *static_cast<double*>(value) = m_fov;
        return 2;
    case corbant::kCameraVolumeToImage:
    case corbant::kCameraImageToVolume:
    case corbant::kCameraVisibleVoxel:
    case corbant::kCameraFirstHit:
        // These four ids read their input from value and write the answer to extra. They answer 2
        // even when nothing was hit or the voxel is hidden, so the caller must look at extra. The
        // visibility query also replaces the point in value with its pixel when it is visible.
        if (extra == nullptr)
            return 0;
        if (which == corbant::kCameraVolumeToImage)
            *static_cast<CVVect4D*>(extra) = VP2IP(*static_cast<const CVVect4D*>(value));
        else if (which == corbant::kCameraImageToVolume)
            *static_cast<CVVect4D*>(extra) = IP2VP(*static_cast<const CVVect4D*>(value));
        else if (which == corbant::kCameraVisibleVoxel)
            *static_cast<int*>(extra) = IsVisibleVoxel(static_cast<CVVect4D*>(value));
        else
            *static_cast<CVVect4D*>(extra) = IP2FirstHitVP(
                CVVect4D(static_cast<const int*>(value)[0], static_cast<const int*>(value)[1], 0.0));
        return 2;
    case corbant::kCameraDepthMap:
        if (m_depthMap.empty())
            return 0;
        // Copies the whole map, so the caller needs room for width times height floats and should
        // ask for the size first.
        std::copy(m_depthMap.begin(), m_depthMap.end(), static_cast<float*>(value));
        return 2;
    case corbant::kCameraDepthMapSize:
        std::copy(m_depthMapSize, m_depthMapSize + 2, static_cast<int*>(value));
        return 2;
    case corbant::kCameraPositionMap:
        if (m_positionMap.empty())
            return 0;
        // Takes four floats per cell, four times what the size alone suggests.
        std::copy(m_positionMap.begin(), m_positionMap.end(), static_cast<float*>(value));
        return 2;
    case corbant::kCameraPositionMapSize:
        std::copy(m_positionMapSize, m_positionMapSize + 2, static_cast<int*>(value));
        return 2;
    case corbant::kCameraPosition: {
        auto* p = static_cast<double*>(value);
        p[0] = m_cameraPos.x;
        p[1] = m_cameraPos.y;
        p[2] = m_cameraPos.z;
        return 2;
    }
    case corbant::kCameraDirection:
        *static_cast<CVVect4D*>(value) = m_cameraDir;
        return 2;
    case corbant::kCameraViewUp:
        *static_cast<CVVect4D*>(value) = m_cameraViewUp;
        return 2;
    case corbant::kCameraAll: {
        const double nine[9] = {m_cameraPos.x, m_cameraPos.y, m_cameraPos.z, m_cameraDir.x, m_cameraDir.y,
                                m_cameraDir.z, m_cameraViewUp.x, m_cameraViewUp.y, m_cameraViewUp.z};
        std::copy(nine, nine + 9, static_cast<double*>(value));
        return 2;
    }
    case corbant::kCameraForwardStep:
        *static_cast<int*>(value) = m_forwardStep;
        // Reading uses the step up: a second read gives 0 until the camera is stepped again.
        m_forwardStep = 0;
        return 2;
    case corbant::kCameraShow:
        if (IsValid() == 0)
            return -1;
        *static_cast<int*>(value) = m_cameraShow;
        return 2;
    case corbant::kCameraEnable:
        *static_cast<int*>(value) = m_cameraEnable;
        return 2;
    case corbant::kCameraFovPercent: {
        // Runs against the angle: 10 degrees is 100 percent and 160 degrees is 0. At 90 degrees it
        // is 100 - 53.33 + 0.5 = 47.17, cut to 47.
        const double degrees = m_fov / kPerspectiveDegree;
        static_cast<CString*>(value)->Format(L"%d", static_cast<int>(100.0 - (degrees - 10.0) / 150.0 * 100.0 + 0.5));
        return 2;
    }
    default:
        return 0;
    }
}

int CV3DPerspectiveViewingParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const ParamLockScope lock(*this);
    return GetCameraValue(CVParamIDGen::FetchID(id), value, extra);
}

// extra points to the width and height, and the cells are copied, so the caller keeps its buffer.
int CV3DPerspectiveViewingParam::SetMapValue(unsigned int which, void* value, void* extra)
{
    const auto* size = static_cast<const int*>(extra);
    long long cells = 0;
    if (which == corbant::kCameraDepthMap) {
        // Cleared before the size is checked, so a refused call does not leave the previous
        // picture's depths in use.
        m_depthMap.clear();
        if (size == nullptr)
            return 0;
        const bool filled = MapSizeOf(size, cells);
        m_depthMapSize[0] = filled ? size[0] : 0;
        m_depthMapSize[1] = filled ? size[1] : 0;
        if (!filled)
            return 0;
        const auto* from = static_cast<const float*>(value);
        m_depthMap.assign(from, from + cells);
        return 2;
    }
    if (size == nullptr)
        return 0;
    // The hit methods look at the depth map first, so an old one would hide the new positions.
    m_depthMap.clear();
    m_depthMapSize[0] = m_depthMapSize[1] = 0;
    // An empty size is the way to drop the position map and counts as success, while for the depth
    // map it answers 0.
    if (!MapSizeOf(size, cells)) {
        m_positionMap.clear();
        m_positionMapSize[0] = m_positionMapSize[1] = 0;
        return 2;
    }
    const auto* from = static_cast<const float*>(value);
    m_positionMap.assign(from, from + cells * 4);
    m_positionMapSize[0] = size[0];
    m_positionMapSize[1] = size[1];
    return 2;
}

// Turns about one axis only, that of the longer drag, at five pixels to the degree. A drag of (20,
// 5) turns 4 degrees about the up axis, and (5, -20) turns 4 degrees about the side axis; equal
// lengths go to the side axis.
int CV3DPerspectiveViewingParam::TurnCamera(const int* drag)
{
    const int dx = drag[0];
    const int dy = drag[1];
    if (dx == 0 && dy == 0)
        return 0;
    const int row = std::abs(dy) < std::abs(dx) ? 1 : 0;
    const double angle = row == 1 ? dx / 5.0 : -dy / 5.0;
    // Rows 0 and 1 of the last rotation are the side and up axes, already of unit length as the
    // rotation helper requires.
    const CVVect4D axis(m_transform.m[row][0], m_transform.m[row][1], m_transform.m[row][2], 0.0);
    CVVect4D direction = m_cameraDir;
    RotateVectorByAxis(axis, angle, &direction);
    if (direction == m_cameraDir)
        return 0;
    // The rotation leaves w at 0, while the camera's vectors are stored with w 1.
    m_cameraDir = CVVect4D(direction.x, direction.y, direction.z, 1.0);
    return 2;
}

// An answer of 2 makes SetParam rebuild the matrices; values equal to the present ones answer 0
// and spare that work.
int CV3DPerspectiveViewingParam::SetCameraValue(unsigned int which, void* value, void* extra)
{
    switch (which) {
    case corbant::kCameraFovStep: {
        const double delta = *static_cast<const double*>(value);
        if (!std::isfinite(delta))
            return 0;
        // Limits the sum, not the step: 155 degrees plus 10 stops at 160.
        const double degrees = std::clamp(m_fov / kPerspectiveDegree + delta, 10.0, 160.0);
        const double radians = degrees * kPerspectiveDegree;
        if (radians == m_fov)
            return 0;
        m_fov = radians;
        return extra != nullptr && *static_cast<const int*>(extra) == 0 ? 0 : 2;
    }
    case corbant::kCameraPan: {
        const auto* d = static_cast<const int*>(value);
        // Ten pixels move the camera one unit against the drag, along its own side and up axes: a
        // drag of (20, 0) moves it -2 along row 0.
        const double a = -d[0] / 10.0;
        const double b = -d[1] / 10.0;
        const auto& m = m_transform.m;
        m_cameraPos = CVPoint3D<double>(m_cameraPos.x + m[0][0] * a + m[1][0] * b, m_cameraPos.y + m[0][1] * a + m[1][1] * b,
                                        m_cameraPos.z + m[0][2] * a + m[1][2] * b);
        return 2;
    }
    case corbant::kCameraPosition: {
        const auto* p = static_cast<const double*>(value);
        const CVPoint3D<double> position(p[0], p[1], p[2]);
        if (position == m_cameraPos)
            return 0;
        m_cameraPos = position;
        // Placing the camera outright switches it on and forgets any pending step; panning,
        // turning and setting the direction leave both alone.
        m_cameraEnable = 1;
        m_forwardStep = 0;
        return 2;
    }
    case corbant::kCameraDirection: {
        const auto* v = static_cast<const CVVect4D*>(value);
        const CVVect4D direction = StoredDirection(v->x, v->y, v->z);
        if (direction == m_cameraDir)
            return 0;
        m_cameraDir = direction;
        return 2;
    }
    // The five ids share one layout, the nine doubles SetCamera expects.
    case corbant::kCameraAll:
    case corbant::kCameraAllB:
    case corbant::kCameraAllC:
    case corbant::kCameraAllD:
    case corbant::kCameraAllE:
        SetCamera(static_cast<const double*>(value));
        return 2;
    case corbant::kCameraTurn:
        return TurnCamera(static_cast<const int*>(value));
    case corbant::kCameraForwardStep: {
        // The step comes in as a short, although reading it back fills an int.
        const short step = *static_cast<const short*>(value);
        const auto& m = m_transform.m;
        // Row 2 of the rotation is the viewing direction, so a positive step goes forward and a
        // negative one back.
        m_cameraPos = CVPoint3D<double>(m_cameraPos.x + m[2][0] * step, m_cameraPos.y + m[2][1] * step,
                                        m_cameraPos.z + m[2][2] * step);
        m_forwardStep = step;
        return 2;
    }
    case corbant::kCameraFovPercent: {
        int percent = 0;
        if (std::swscanf(static_cast<const wchar_t*>(*static_cast<const CString*>(value)), L"%d", &percent) != 1)
            return 0;
        // Inverse of the percentage read-out: 100 gives 10 degrees and 0 gives 160. Whole percents
        // are 1.5 degrees apart, so 90 degrees read as 47 comes back as 89.5.
        m_fov = ((100.0 - percent) * 150.0 / 100.0 + 10.0) * kPerspectiveDegree;
        return 2;
    }
    default:
        return 0;
    }
}

int CV3DPerspectiveViewingParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const unsigned int which = CVParamIDGen::FetchID(id);
    const ParamLockScope lock(*this);
    // The maps and the two flags do not enter the matrices, so they are handled here and return
    // without a rebuild.
    switch (which) {
    case corbant::kCameraDepthMap:
    case corbant::kCameraPositionMap:
        return SetMapValue(which, value, extra);
    case corbant::kCameraShow:
        m_cameraShow = *static_cast<const int*>(value);
        return 2;
    case corbant::kCameraEnable:
        m_cameraEnable = *static_cast<const int*>(value);
        return 2;
    default:
        break;
    }
    // A change of the camera or the field of view rebuilds the chain; the 10101 answer 0 for a
    // quiet change still changed the value.
    const double fov = m_fov;
    const int result = SetCameraValue(which, value, extra);
    if (result == 2 || (which == corbant::kCameraFovStep && m_fov != fov))
        MakeViewingMatrix();
    return result;
}
