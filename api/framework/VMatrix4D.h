// The homogeneous 4x4 transform of the system: stored row by row, applied to column vectors
// (M x v, translation in the fourth column), and each new transform is multiplied on the
// left (this = X x this), so calls read in the order the transforms apply.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVMatrix4D {
public:
    CVMatrix4D();
    CVMatrix4D(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
               double m13, double m20, double m21, double m22, double m23, double m30, double m31,
               double m32, double m33);
    explicit CVMatrix4D(const double m[4][4]);
    // Sixteen values in column order: m[r][c] = p[4c + r].
    explicit CVMatrix4D(const double* p);
    // Rows 0 to 2 (all four components each); row 3 is (0, 0, 0, 1).
    CVMatrix4D(CVVect4D a, CVVect4D b, CVVect4D c);
    CVMatrix4D(const CVMatrix4D& other);
    virtual ~CVMatrix4D() = default;

    CVMatrix4D operator=(const CVMatrix4D& other);
    void SetMatrix4D(double m00, double m01, double m02, double m03, double m10, double m11,
                     double m12, double m13, double m20, double m21, double m22, double m23,
                     double m30, double m31, double m32, double m33);
    void LoadIdentity();

    CVMatrix4D operator*(const CVMatrix4D& n) const;
    CVVect4D operator*(const CVVect4D& v) const;
    // (x, y, z) of this x (p, 1), without division by w.
    CVPoint3D<double> operator*(CVPoint3D<double> p) const;
    // The upper-left 3x3 part only: directions, no translation.
    void TransformVect3D(double x, double y, double z, double* ox, double* oy, double* oz) const;
    CVVect4D TransformVect3D(CVVect4D v) const;
    // 1 when all sixteen values are equal bit for bit (so -0 differs from +0).
    int operator==(const CVMatrix4D& n) const;

    void Scale(double sx, double sy, double sz);
    void Translate(double tx, double ty, double tz);
    // Axis 0 x, 1 y, 2 z, in degrees; any other axis leaves the matrix as it is.
    void Rotate(int axis, double degrees);
    // About an axis through the origin, in radians, from the unit quaternion of the turn.
    void Rotate(CVVect4D axis, double radians);

    double GetDet() const;
    // Adjugate over determinant; a singular matrix is divided by 1e-11 instead, without a
    // report. Callers that must know use TryInverse.
    CVMatrix4D Inverse() const;
    // 1 and the inverse, or 0 (inverse untouched) when the matrix is singular within
    // rounding relative to the size of its rows.
    int TryInverse(CVMatrix4D& inverse) const;
    // The identity with the inverse of the upper-left 3x3 part; the identity when that part
    // is singular.
    CVMatrix4D Inverse3D() const;
    // In place.
    void Transpose();
    CVMatrix4D GetRotateSubMatrix() const;
    void SetTranslateSubMatrix(CVMatrix4D n);
    CVVect4D GetVectX() const { return Row(0); }
    CVVect4D GetVectY() const { return Row(1); }
    CVVect4D GetVectZ() const { return Row(2); }
    // Components of row 0 x row 1: the direction the view looks along.
    double ViewVectX() const { return m[0][1] * m[1][2] - m[0][2] * m[1][1]; }
    double ViewVectY() const { return m[0][2] * m[1][0] - m[0][0] * m[1][2]; }
    double ViewVectZ() const { return m[0][0] * m[1][1] - m[0][1] * m[1][0]; }
    // 0, 1 or 2: the axis the view vector points along most, z weighted.
    int GetPrincipalAxis(double zWeight) const;
    // +-1, +-2 or +-3 with the sign of the view vector's component; the argument is unused.
    int GetPrincipalAxisWithSign(double unused) const;
    // The solution (sx, sy) of the first two rows' 2x2 system with the third column.
    double CalcuSx() const;
    double CalcuSy() const;
    // The 2D affine part in 3x3 form, its translation moved by (a, b) before the transform.
    CVMatrix4D Warp2D(double a, double b) const;

    double m[4][4];

private:
    CVVect4D Row(int r) const { return CVVect4D(m[r][0], m[r][1], m[r][2], m[r][3]); }
    void MultiplyLeft(const CVMatrix4D& x);
    double Cofactor(int row, int column) const;
    CVMatrix4D Adjugate() const;
};
