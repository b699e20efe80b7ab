// The homogeneous 3D vector of the imaging library: positions keep w = 1, pure directions
// (plane normals) w = 0. A plain value of four doubles; callers rely on that layout.
#pragma once

#include "api/host/CorbantExport.h"

struct POINT;

class CORBANT_EXPORT CVVect4D {
public:
    CVVect4D() = default;
    CVVect4D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    CVVect4D(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Reads four values.
    explicit CVVect4D(const double* v) : x(v[0]), y(v[1]), z(v[2]), w(v[3]) {}
    explicit CVVect4D(const POINT& p);
    CVVect4D(const CVVect4D& other) = default;

    // Answers a copy, as callers of the library expect.
    CVVect4D operator=(const CVVect4D& other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
        w = other.w;
        return *this;
    }

    // Sums and differences are positions (w 1); scaling keeps w.
    CVVect4D operator+(const CVVect4D& b) const { return CVVect4D(x + b.x, y + b.y, z + b.z); }
    CVVect4D operator-(const CVVect4D& b) const { return CVVect4D(x - b.x, y - b.y, z - b.z); }
    double operator*(const CVVect4D& b) const { return DotProduct(b); }
    CVVect4D operator*(const double& s) const { return CVVect4D(x * s, y * s, z * s, w); }
    CVVect4D operator/(const double& s) const { return CVVect4D(x / s, y / s, z / s, w); }
    // 0 x, 1 y, 2 z, 3 w; any other index answers w.
    double operator[](const int& i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    // x, y and z exactly; w is not compared.
    int operator==(const CVVect4D& b) const { return x == b.x && y == b.y && z == b.z ? 1 : 0; }
    int operator!=(const CVVect4D& b) const { return *this == b ? 0 : 1; }

    double DotProduct(const CVVect4D& b) const { return x * b.x + y * b.y + z * b.z; }
    CVVect4D CrossProduct(const CVVect4D& b) const;
    double Magnitude() const;
    CVVect4D Inverse() const { return CVVect4D(-x, -y, -z); }
    // 1; 0, the vector unchanged, for a zero (or not finite) length.
    int Normalize();
    // 1; 0, the vector unchanged, for w = 0 (a direction has no position).
    int ToCartesianCoord();
    int GetPrincipalAxis() const;
    int GetLeastPrincipalAxis() const;
    int GetPrincipalAxisWithSign() const;
    int GetSecondaryAxisWithSign(int principalAxis) const;
    int IsParallel(CVVect4D b) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};
