/*
 * Rotates the camera's position and up vector about the origin in one combined turn, then derives
 * the view direction from the new position.
 */
#include "units3d/view/CameraOrbit.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/V3DPerspectiveViewingParam.h"
#include "api/render3d/Viewing3DParamIds.h"

namespace units3d {

void OrbitCamera(CV3DPerspectiveViewingParam& camera, int dx, int dy)
{
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    double now[9];
    camera.GetParam(corbant::kCameraAll, now, nullptr);
    CVVect4D position(now[0], now[1], now[2], 1.0);
    CVVect4D up(now[6], now[7], now[8], 0.0);
    CVVect4D right = CVVect4D(now[3], now[4], now[5], 0.0).CrossProduct(up);
    right.w = 0.0;
    // With the view direction parallel to up there is no axis to tilt about, so the camera stays
    // unchanged.
    if (right.Normalize() == 0)
        return;
    CVMatrix4D turn;
    turn.Rotate(up, -dx * 0.5 * kDegree);
    CVMatrix4D tilt;
    tilt.Rotate(right, -dy * 0.5 * kDegree);
    turn = tilt * turn;
    position = turn.TransformVect3D(position);
    up = turn.TransformVect3D(up);
    const double length = position.Magnitude();
    // The negated test also stops a NaN length before the divisions.
    if (!(length > 0.0))
        return;
    // Position, direction, up: a camera at (0, -400, 0) gets direction (0, 1, 0), whatever it
    // looked at before.
    double next[9] = {
        position.x, position.y, position.z, -position.x / length, -position.y / length, -position.z / length,
        up.x,       up.y,       up.z};
    camera.SetParam(corbant::kCameraAll, next, nullptr);
}

} // namespace units3d
