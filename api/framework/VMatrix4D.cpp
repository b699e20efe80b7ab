/*
 * Implements a 4x4 matrix of doubles, stored as m[row][column] and applied to column vectors, so
 * the translation sits in the last column. Scale, Translate and both Rotate overloads build a
 * matrix and hand it to MultiplyLeft, which makes each new step act after those already stored.
 * Inversion runs from Cofactor through GetDet and Adjugate to Inverse, with TryInverse adding a
 * test for singularity. The remaining methods take parts out of the matrix or derive view axes and
 * 2D mappings from it.
 */
#include "api/framework/VMatrix4D.h"

#include <cmath>
#include <cstring>

namespace vmatrix4d {
constexpr double kPi = 3.141592653589793;
// Replaces a determinant of exactly zero in Inverse, so that nothing is divided by zero.
constexpr double kSingularDivisor = 1e-11;
// Relative to the Hadamard bound of the determinant: below this the matrix is singular
// within double rounding.
constexpr double kSingularRatio = 1e-12;

// Takes the nine values row by row and expands along the first row.
double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
} // namespace vmatrix4d

CVMatrix4D::CVMatrix4D()
{
    LoadIdentity();
}

CVMatrix4D::CVMatrix4D(double m00, double m01, double m02, double m03, double m10, double m11,
                       double m12, double m13, double m20, double m21, double m22, double m23,
                       double m30, double m31, double m32, double m33)
{
    SetMatrix4D(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}

CVMatrix4D::CVMatrix4D(const double source[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = source[r][c];
}

// Reads the 16 values column by column, unlike the 4x4 array constructor: p[12] lands in m[0][3],
// the x translation.
CVMatrix4D::CVMatrix4D(const double* p)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = p[4 * c + r];
}

// The vectors become the first three rows, not columns; the last row is fixed at 0, 0, 0, 1.
CVMatrix4D::CVMatrix4D(CVVect4D a, CVVect4D b, CVVect4D c)
    : CVMatrix4D(a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w, c.x, c.y, c.z, c.w, 0, 0, 0, 1)
{
}

CVMatrix4D::CVMatrix4D(const CVMatrix4D& other)
{
    std::memcpy(m, other.m, sizeof m);
}

CVMatrix4D CVMatrix4D::operator=(const CVMatrix4D& other)
{
    std::memcpy(m, other.m, sizeof m);
    return *this;
}

void CVMatrix4D::SetMatrix4D(double m00, double m01, double m02, double m03, double m10, double m11,
                             double m12, double m13, double m20, double m21, double m22, double m23,
                             double m30, double m31, double m32, double m33)
{
    const double values[16] = {m00, m01, m02, m03, m10, m11, m12, m13,
                               m20, m21, m22, m23, m30, m31, m32, m33};
    std::memcpy(m, values, sizeof m);
}

void CVMatrix4D::LoadIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

CVMatrix4D CVMatrix4D::operator*(const CVMatrix4D& n) const
{
    // A separate result keeps both operands intact during the sums, so a matrix can be multiplied
    // by itself.
    CVMatrix4D product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[r][k] * n.m[k][c];
            product.m[r][c] = sum;
        }
    return product;
}

CVVect4D CVMatrix4D::operator*(const CVVect4D& v) const
{
    double out[4];
    for (int r = 0; r < 4; ++r)
        out[r] = m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3] * v.w;
    return CVVect4D(out);
}

CVPoint3D<double> CVMatrix4D::operator*(CVPoint3D<double> p) const
{
    // With w = 1 the translation takes effect. The resulting w is dropped without a division, so a
    // projective last row has no influence on the point.
    const CVVect4D v = *this * CVVect4D(p.x, p.y, p.z, 1.0);
    return CVPoint3D<double>(v.x, v.y, v.z);
}

// Uses only the upper-left 3x3 part, so directions are turned and scaled but not translated. The
// inputs are copies, which lets the outputs point to the caller's same variables.
void CVMatrix4D::TransformVect3D(double x, double y, double z, double* ox, double* oy, double* oz) const
{
    *ox = m[0][0] * x + m[0][1] * y + m[0][2] * z;
    *oy = m[1][0] * x + m[1][1] * y + m[1][2] * z;
    *oz = m[2][0] * x + m[2][1] * y + m[2][2] * z;
}

CVVect4D CVMatrix4D::TransformVect3D(CVVect4D v) const
{
    CVVect4D out;
    TransformVect3D(v.x, v.y, v.z, &out.x, &out.y, &out.z);
    return out;
}

int CVMatrix4D::operator==(const CVMatrix4D& n) const
{
    // Compares bytes, without tolerance: 0.0 and -0.0 count as different, and results that differ
    // only by rounding do too.
    return std::memcmp(m, n.m, sizeof m) == 0 ? 1 : 0;
}

// The new factor goes on the left and thus acts last. Translate(1, 0, 0) followed by Scale(2, 2,
// 2) takes the origin to (2, 0, 0); in the reverse order it goes to (1, 0, 0).
void CVMatrix4D::MultiplyLeft(const CVMatrix4D& x)
{
    *this = x * *this;
}

void CVMatrix4D::Scale(double sx, double sy, double sz)
{
    CVMatrix4D x;
    x.m[0][0] = sx;
    x.m[1][1] = sy;
    x.m[2][2] = sz;
    MultiplyLeft(x);
}

void CVMatrix4D::Translate(double tx, double ty, double tz)
{
    CVMatrix4D x;
    x.m[0][3] = tx;
    x.m[1][3] = ty;
    x.m[2][3] = tz;
    MultiplyLeft(x);
}

// The angle is in degrees here, but in radians in the overload with a free axis. Axis 2 with 90
// degrees takes (1, 0, 0) to (0, 1, 0); an axis other than 0, 1 or 2 leaves the matrix as it was.
void CVMatrix4D::Rotate(int axis, double degrees)
{
    const double radians = degrees / 180.0 * vmatrix4d::kPi;
    const double c = std::cos(radians), s = std::sin(radians);
    CVMatrix4D x;
    if (axis == 0) {
        x.m[1][1] = c, x.m[1][2] = -s, x.m[2][1] = s, x.m[2][2] = c;
    } else if (axis == 1) {
        x.m[0][0] = c, x.m[0][2] = s, x.m[2][0] = -s, x.m[2][2] = c;
    } else if (axis == 2) {
        x.m[0][0] = c, x.m[0][1] = -s, x.m[1][0] = s, x.m[1][1] = c;
    }
    MultiplyLeft(x);
}

void CVMatrix4D::Rotate(CVVect4D axis, double radians)
{
    // The quaternion below has length 1 only for a unit axis; otherwise the rotation would scale
    // as well.
    axis.Normalize();
    // A quaternion holds half the angle. For the z axis and a quarter turn, w and z are both about
    // 0.707, so the first row becomes 0, -1, 0, 0, as in Rotate(2, 90).
    const double w = std::cos(radians / 2.0), s = std::sin(radians / 2.0);
    const double x = s * axis.x, y = s * axis.y, z = s * axis.z;
    const double ww = w * w, xx = x * x, yy = y * y, zz = z * z;
    const CVMatrix4D q(ww + xx - yy - zz, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y, 0,
                       2 * x * y + 2 * w * z, ww - xx + yy - zz, 2 * y * z - 2 * w * x, 0,
                       2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, ww - xx - yy + zz, 0,
                       0, 0, 0, ww + xx + yy + zz);
    MultiplyLeft(q);
}

double CVMatrix4D::Cofactor(int row, int column) const
{
    double minor[9];
    int k = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == row)
            continue;
        for (int c = 0; c < 4; ++c)
            if (c != column)
                minor[k++] = m[r][c];
    }
    const double det = vmatrix4d::Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5],
                                       minor[6], minor[7], minor[8]);
    // Signs alternate like a chessboard: (0, 0) keeps its sign, (0, 1) is negated.
    return (row + column) % 2 == 0 ? det : -det;
}

double CVMatrix4D::GetDet() const
{
    double det = 0.0;
    for (int c = 0; c < 4; ++c)
        det += m[0][c] * Cofactor(0, c);
    return det;
}

CVMatrix4D CVMatrix4D::Adjugate() const
{
    CVMatrix4D adj;
    // Row and column are swapped on storing, because the adjugate is the transpose of the cofactor
    // matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            adj.m[c][r] = Cofactor(r, c);
    return adj;
}

CVMatrix4D CVMatrix4D::Inverse() const
{
    double det = GetDet();
    // A zero determinant yields the adjugate times 1e11, which is no true inverse; TryInverse
    // reports that case instead.
    if (det == 0.0)
        det = vmatrix4d::kSingularDivisor;
    CVMatrix4D inverse = Adjugate();
    for (auto& row : inverse.m)
        for (double& value : row)
            value /= det;
    return inverse;
}

int CVMatrix4D::TryInverse(CVMatrix4D& inverse) const
{
    // The product of the row lengths is the largest value |det| can reach, so the test does not
    // depend on scale. The identity times 1e-5 has a determinant of 1e-20, but its bound is 1e-20
    // too, and it is accepted.
    double bound = 1.0;
    for (const auto& row : m)
        bound *= std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2] + row[3] * row[3]);
    const double det = GetDet();
    // The comparison includes equality so that a matrix with a zero row, where both sides are 0,
    // is refused. The caller's matrix is left untouched then.
    if (!std::isfinite(det) || std::fabs(det) <= vmatrix4d::kSingularRatio * bound)
        return 0;
    inverse = Inverse();
    return 1;
}

CVMatrix4D CVMatrix4D::Inverse3D() const
{
    const double det = vmatrix4d::Det3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2],
                                       m[2][0], m[2][1], m[2][2]);
    CVMatrix4D inverse;
    // A 3x3 part that cannot be inverted gives the identity. In the other case too, the
    // translation stays zero and is not inverted.
    if (det == 0.0 || !std::isfinite(det))
        return inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Cofactor of (c, r) of the 3x3 part, by cyclic indexes.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            // The wrapped indexes already supply the cofactor's sign. For r = 0, c = 1 this is
            // m[2][1] * m[0][2] - m[2][2] * m[0][1], the negated minor.
            inverse.m[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    return inverse;
}

void CVMatrix4D::Transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) {
            const double t = m[r][c];
            m[r][c] = m[c][r];
            m[c][r] = t;
        }
}

CVMatrix4D CVMatrix4D::GetRotateSubMatrix() const
{
    // Starting from the identity leaves the translation zero and the last row 0, 0, 0, 1.
    CVMatrix4D part;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            part.m[r][c] = m[r][c];
    return part;
}

void CVMatrix4D::SetTranslateSubMatrix(CVMatrix4D n)
{
    for (int r = 0; r < 3; ++r)
        m[r][3] = n.m[r][3];
}

int CVMatrix4D::GetPrincipalAxis(double zWeight) const
{
    const double x = std::fabs(ViewVectX()), y = std::fabs(ViewVectY());
    const double z = std::fabs(ViewVectZ()) * zWeight;
    // Ties go to z, then y, then x. Sizes 0.6, 0 and 0.5 give axis 0 with a weight of 1, but axis
    // 2 with a weight of 2.
    if (z >= y)
        return z >= x ? 2 : 0;
    return y >= x ? 1 : 0;
}

// Axes count from 1 here, since 0 could not carry a sign, and the argument is ignored. A view
// vector of (0, -1, 0) gives -2; ties are settled as in GetPrincipalAxis.
int CVMatrix4D::GetPrincipalAxisWithSign(double) const
{
    const double vx = ViewVectX(), vy = ViewVectY(), vz = ViewVectZ();
    const double x = std::fabs(vx), y = std::fabs(vy), z = std::fabs(vz);
    int axis;
    double component;
    if (y <= z) {
        axis = x > z ? 1 : 3;
        component = x > z ? vx : vz;
    } else {
        axis = x > y ? 1 : 2;
        component = x > y ? vx : vy;
    }
    return component >= 0.0 ? axis : -axis;
}

// With CalcuSy, solves the upper-left 2x2 system by Cramer's rule for the x and y shift that moves
// the projected position as much as one unit of z. The 2x2 determinant must not be zero.
double CVMatrix4D::CalcuSx() const
{
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return (m[0][2] * m[1][1] - m[0][1] * m[1][2]) / det;
}

double CVMatrix4D::CalcuSy() const
{
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return (m[0][0] * m[1][2] - m[0][2] * m[1][0]) / det;
}

// Keeps the x and y mapping but moves its origin to (a, b): that position lands on (m[0][3],
// m[1][3]). With an identity 2x2 part, m[0][3] = 10 and a = 4, the x offset becomes 6. The z row
// passes z through unchanged.
CVMatrix4D CVMatrix4D::Warp2D(double a, double b) const
{
    return CVMatrix4D(m[0][0], m[0][1], m[0][3] - a * m[0][0] - b * m[0][1], 0,
                      m[1][0], m[1][1], m[1][3] - a * m[1][0] - b * m[1][1], 0,
                      0, 0, 1, 0,
                      0, 0, 0, 1);
}
