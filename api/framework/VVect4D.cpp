/*
 * Does the vector arithmetic that is too long for the header: products, lengths, and the choice of
 * a dominant axis. The unsigned axis methods answer 0 to 2 and compare exactly, while the signed
 * ones answer 1 to 3 with the component's sign and compare within a small tolerance.
 */
#include "api/framework/VVect4D.h"

#include "base/Types.h"

#include <cmath>

namespace {
constexpr double kVect4DAxisTolerance = 0.0001;

int VVect4DSigned(int axis, double component)
{
    // A component of zero counts as positive, so the answer is never 0.
    return component >= 0.0 ? axis : -axis;
}
} // namespace

CVVect4D::CVVect4D(const POINT& p) : x(p.x), y(p.y), z(0.0) {}

CVVect4D CVVect4D::CrossProduct(const CVVect4D& b) const
{
    return CVVect4D(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
}

double CVVect4D::Magnitude() const
{
    return std::sqrt(x * x + y * y + z * z);
}

int CVVect4D::Normalize()
{
    const double length = Magnitude();
    // The negated comparison also catches a NaN length, which a plain length <= 0.0 would let
    // through.
    if (!(length > 0.0) || !std::isfinite(length))
        return 0;
    x /= length;
    y /= length;
    z /= length;
    return 1;
}

int CVVect4D::ToCartesianCoord()
{
    if (w == 0.0 || !std::isfinite(w))
        return 0;
    x /= w;
    y /= w;
    z /= w;
    w = 1.0;
    return 1;
}

int CVVect4D::GetPrincipalAxis() const
{
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    // Ties go to the earlier axis: (3, 3, 1) answers 0.
    if (ay <= ax)
        return az > ax ? 2 : 0;
    return az > ay ? 2 : 1;
}

int CVVect4D::GetLeastPrincipalAxis() const
{
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ay > ax)
        return az > ax ? 0 : 2;
    return az > ay ? 1 : 2;
}

int CVVect4D::GetPrincipalAxisWithSign() const
{
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    const double e = kVect4DAxisTolerance;
    // The tolerance favours x when components are nearly equal: (1, 1.00005, 0) answers 1 although
    // y is slightly larger.
    if (ay - e <= ax && az - e <= ax)
        return VVect4DSigned(1, x);
    if (ay - e > ax && ay >= az - e)
        return VVect4DSigned(2, y);
    return VVect4DSigned(3, z);
}

int CVVect4D::GetSecondaryAxisWithSign(int principalAxis) const
{
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    const double e = kVect4DAxisTolerance;
    // The sign of the given axis is ignored; 3 and any value other than 1 or 2 take the default
    // branch.
    switch (principalAxis < 0 ? -principalAxis : principalAxis) {
    case 1:
        return ay >= az - e ? VVect4DSigned(2, y) : VVect4DSigned(3, z);
    case 2:
        return ax >= az - e ? VVect4DSigned(1, x) : VVect4DSigned(3, z);
    default:
        return ax >= ay - e ? VVect4DSigned(1, x) : VVect4DSigned(2, y);
    }
}

int CVVect4D::IsParallel(CVVect4D b) const
{
    const double p = Magnitude() * b.Magnitude();
    if (p == 0.0)
        return 0;
    // The absolute value makes opposite directions parallel too; 0.999 as a cosine allows about
    // 2.6 degrees between the lines.
    return std::fabs(DotProduct(b)) / p > 0.999 ? 1 : 0;
}
