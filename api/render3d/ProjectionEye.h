// The eye of a camera's projective matrix from voxels to view pixels: the one point whose view
// x, y and w all vanish. A parallel projection has none.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"

#include <cmath>

namespace render3d {

inline bool IsProjectiveMatrix(const CVMatrix4D& toView)
{
    const auto& m = toView.m;
    constexpr double kFlat = 1e-12;
    return std::abs(m[3][0]) > kFlat || std::abs(m[3][1]) > kFlat || std::abs(m[3][2]) > kFlat ||
           std::abs(m[3][3] - 1.0) > kFlat;
}

inline bool ProjectionEye(const CVMatrix4D& toView, CVVect4D& eye)
{
    CVMatrix4D inverse;
    if (!IsProjectiveMatrix(toView) || toView.TryInverse(inverse) == 0)
        return false;
    const CVVect4D h = inverse * CVVect4D(0.0, 0.0, 1.0, 0.0);
    if (!(std::abs(h.w) > 1e-12))
        return false;
    eye = CVVect4D(h.x / h.w, h.y / h.w, h.z / h.w, 1.0);
    return std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z);
}

} // namespace render3d
