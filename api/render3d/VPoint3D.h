// A position of three coordinates without w, where only a position is stored (curve points,
// sequence positions, path samples).
#pragma once

#include "api/render3d/VVect4D.h"

template <typename T>
class CVPoint3D {
public:
    CVPoint3D() = default;
    CVPoint3D(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    CVPoint3D operator+(const CVVect4D& v) const { return CVPoint3D(x + v.x, y + v.y, z + v.z); }
    CVPoint3D operator+=(const CVVect4D& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    int operator==(const CVPoint3D& q) const { return x == q.x && y == q.y && z == q.z ? 1 : 0; }
    CVPoint3D operator*(const double& s) const { return CVPoint3D(x * s, y * s, z * s); }

    T x = T();
    T y = T();
    T z = T();
};
