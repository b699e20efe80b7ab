// A point of three coordinates, passed by value (curves, measurements, series sequences),
// and the operators that move it by a vector or scale it.
#pragma once

#include "api/framework/VVect4D.h"

template <typename T>
struct CVPoint3D {
    CVPoint3D() = default;
    CVPoint3D(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    CVPoint3D operator+(const CVVect4D& v) const { return CVPoint3D(x + v.x, y + v.y, z + v.z); }
    // Answers a copy, as callers of the library expect.
    CVPoint3D operator+=(const CVVect4D& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    int operator==(const CVPoint3D& q) const { return x == q.x && y == q.y && z == q.z ? 1 : 0; }
    CVPoint3D operator*(const double& s) const { return CVPoint3D(x * s, y * s, z * s); }

    T x{};
    T y{};
    T z{};
};

// A pair of coordinates (pixel spacing, aspect ratio, 2D positions).
template <typename T>
struct CVPoint2D {
    T x{};
    T y{};
};
