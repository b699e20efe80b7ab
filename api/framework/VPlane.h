// A plane in patient coordinates: a point on it and its normal.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/render3d/VVect4D.h"

class CVPlane {
public:
    CVPlane() = default;
    CVPlane(CVPoint3D<double> point, CVVect4D normal) : m_point(point), m_normal(normal) {}
    CVPoint3D<double> GetPoint() const { return m_point; }
    CVVect4D GetNormal() const { return m_normal; }

private:
    CVPoint3D<double> m_point{};
    CVVect4D m_normal{0.0, 0.0, 0.0, 0.0};
};
