// The map between normalised volume coordinates and a view's pixels through the view's 4x4
// matrix. A perspective rendering's matrix is projective, so the result is divided by its w;
// for the planar views w stays 1 and the division changes nothing.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"

#include <cmath>

namespace colonview {

inline CVPoint3D<double> Map(const CVMatrix4D& m, const CVPoint3D<double>& p)
{
    const CVVect4D q = m * CVVect4D(p.x, p.y, p.z, 1.0);
    if (!std::isfinite(q.w) || q.w == 0.0 || q.w == 1.0)
        return CVPoint3D<double>(q.x, q.y, q.z);
    return CVPoint3D<double>(q.x / q.w, q.y / q.w, q.z / q.w);
}

inline CVVect4D Map(const CVMatrix4D& m, const CVVect4D& p)
{
    const CVPoint3D<double> q = Map(m, CVPoint3D<double>(p.x, p.y, p.z));
    return CVVect4D(q.x, q.y, q.z, 1.0);
}

} // namespace colonview
