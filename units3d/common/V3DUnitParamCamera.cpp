// The 3D view's zoom, pan and turn on the perspective camera. The view's operations speak of a
// scale, of pixels and of an axis of the screen; the camera has a place, a direction and an
// up vector in the gantry space, the volume's centre at its origin.
#include "units3d/common/V3DUnitParam.h"

#include "api/framework/VMatrix4D.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/framework/VVect4D.h"

#include <algorithm>
#include <cmath>

namespace v3dunitparamcamera {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kMinimumScale = 0.1;
constexpr double kMaximumScale = 50.0;

struct Camera {
    CVVect4D position;
    CVVect4D direction;
    CVVect4D up;
};

bool Read(CV3DUnitParam& param, Camera& camera)
{
    double now[9];
    if (param.GetCameraParam(corbant::kCameraAll, now, nullptr) != 2)
        return false;
    camera.position = CVVect4D(now[0], now[1], now[2], 1.0);
    camera.direction = CVVect4D(now[3], now[4], now[5], 0.0);
    camera.up = CVVect4D(now[6], now[7], now[8], 0.0);
    return camera.direction.Normalize() != 0 && camera.up.Normalize() != 0;
}

int Write(CV3DUnitParam& param, const Camera& camera)
{
    double next[9] = {camera.position.x,  camera.position.y,  camera.position.z, camera.direction.x, camera.direction.y,
                      camera.direction.z, camera.up.x,        camera.up.y,       camera.up.z};
    for (double v : next)
        if (!std::isfinite(v))
            return 0;
    return param.SetParam(corbant::kCameraAll, next, nullptr);
}

// How far ahead the camera looks: to the plane through the volume's centre across its
// direction, or the centre's distance when the camera stands beside or past it.
double FocusDistance(const Camera& camera)
{
    const double ahead = -camera.position.DotProduct(camera.direction);
    return ahead > 1e-6 ? ahead : std::max(camera.position.Magnitude(), 1e-6);
}

} // namespace v3dunitparamcamera

int CV3DUnitParam::MoveCamera(bool set, unsigned int which, void* value, void* extra, int cellHeight)
{
    namespace cam = v3dunitparamcamera;
    if (value == nullptr)
        return 0;
    if (!set) {
        if (which != corbant::kViewing3DZoom)
            return 0;
        *static_cast<double*>(value) = m_cameraScale;
        return 2;
    }
    cam::Camera camera;
    if (!cam::Read(*this, camera))
        return 0;
    const double focus = cam::FocusDistance(camera);
    switch (which) {
    case corbant::kViewing3DZoom:
    case corbant::kViewing3DZoomAbsolute: {
        const double given = *static_cast<const double*>(value);
        double factor = which == corbant::kViewing3DZoom ? given : given / m_cameraScale;
        if (!std::isfinite(factor) || !(factor > 0.0))
            return 0;
        const double scale = std::clamp(m_cameraScale * factor, cam::kMinimumScale, cam::kMaximumScale);
        factor = scale / m_cameraScale;
        if (factor == 1.0)
            return 0;
        // Nearer by the factor: what lies at the focus shows that much larger.
        const double step = focus - focus / factor;
        camera.position = CVVect4D(camera.position.x + camera.direction.x * step,
                                   camera.position.y + camera.direction.y * step,
                                   camera.position.z + camera.direction.z * step, 1.0);
        if (cam::Write(*this, camera) != 2)
            return 0;
        m_cameraScale = scale;
        return 2;
    }
    case corbant::kViewing3DPan: {
        if (cellHeight <= 0)
            return 0;
        const int* d = static_cast<const int*>(value);
        double fov = 0.0;
        GetCameraParam(corbant::kCameraFov, &fov, nullptr);
        if (!(fov > 0.0))
            return 0;
        // Millimetres a pixel at the focus; the camera goes against the drag so the volume follows it.
        const double mm = 2.0 * focus * std::tan(fov / 2.0) / cellHeight;
        CVVect4D right = camera.direction.CrossProduct(camera.up);
        right.w = 0.0;
        if (right.Normalize() == 0)
            return 0;
        const double a = -d[0] * mm;
        const double b = d[1] * mm;
        camera.position = CVVect4D(camera.position.x + right.x * a + camera.up.x * b,
                                   camera.position.y + right.y * a + camera.up.y * b,
                                   camera.position.z + right.z * a + camera.up.z * b, 1.0);
        return cam::Write(*this, camera);
    }
    case corbant::kViewing3DRotateAxis: {
        const double degrees = *static_cast<const double*>(value);
        if (extra == nullptr || !std::isfinite(degrees) || degrees == 0.0)
            return 0;
        const CVVect4D& screen = *static_cast<const CVVect4D*>(extra);
        // The screen's axes in the gantry space: x right, y down, z into the screen.
        CVVect4D right = camera.direction.CrossProduct(camera.up);
        right.w = 0.0;
        if (right.Normalize() == 0)
            return 0;
        CVVect4D axis(right.x * screen.x - camera.up.x * screen.y + camera.direction.x * screen.z,
                      right.y * screen.x - camera.up.y * screen.y + camera.direction.y * screen.z,
                      right.z * screen.x - camera.up.z * screen.y + camera.direction.z * screen.z, 0.0);
        if (axis.Normalize() == 0)
            return 0;
        // The volume turning one way is the camera turning the other way round the focus.
        CVMatrix4D turn;
        turn.Rotate(axis, -degrees * cam::kDegree);
        const CVVect4D centre(camera.position.x + camera.direction.x * focus,
                              camera.position.y + camera.direction.y * focus,
                              camera.position.z + camera.direction.z * focus, 1.0);
        CVVect4D arm(camera.position.x - centre.x, camera.position.y - centre.y, camera.position.z - centre.z, 0.0);
        arm = turn.TransformVect3D(arm);
        camera.position = CVVect4D(centre.x + arm.x, centre.y + arm.y, centre.z + arm.z, 1.0);
        camera.direction = turn.TransformVect3D(camera.direction);
        camera.up = turn.TransformVect3D(camera.up);
        camera.direction.w = camera.up.w = 0.0;
        return cam::Write(*this, camera);
    }
    default:
        return 0;
    }
}

double CV3DUnitParam::FocusPixelsPerMm(int pictureHeight)
{
    v3dunitparamcamera::Camera camera;
    double fov = 0.0;
    if (pictureHeight < 1 || !v3dunitparamcamera::Read(*this, camera) ||
        GetCameraParam(corbant::kCameraFov, &fov, nullptr) != 2 || !(fov > 0.0) || !(fov < 3.1))
        return 0.0;
    // The field spans the picture's height where the camera looks.
    const double span = 2.0 * v3dunitparamcamera::FocusDistance(camera) * std::tan(fov / 2.0);
    return span > 0.0 && std::isfinite(span) ? pictureHeight / span : 0.0;
}
