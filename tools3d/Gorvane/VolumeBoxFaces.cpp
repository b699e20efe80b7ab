/*
 * Projects a box to the screen and outlines those of its faces that a depth direction picks.
 * Apexes gives the eight corners and DepthDirection the direction, both from the same matrix;
 * DrawPickedFaces then joins the corners. AreDrawable belongs before the drawing, because corners
 * without a usable projection are passed on as NaN.
 */
#include "Gorvane/VolumeBoxFaces.h"

#include "ui/DC.h"

#include <climits>
#include <cmath>

namespace volumebox {

bool IsProjective(const CVMatrix4D& m)
{
    return m.m[3][0] != 0.0 || m.m[3][1] != 0.0 || m.m[3][2] != 0.0 || m.m[3][3] != 1.0;
}

void Apexes(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& m, CVVect4D apex[8])
{
    const double x[2] = {min.x, max.x};
    const double y[2] = {min.y, max.y};
    const double z[2] = {min.z, max.z};
    // The low z side goes round first, then the high z side in the same order, so corner 6 is the
    // maximum in all three axes. Face tables that index the result depend on this order.
    static constexpr int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i)
        apex[i] = m * CVVect4D(x[kCorner[i][0]], y[kCorner[i][1]], z[kCorner[i][2]], 1.0);
    if (!IsProjective(m))
        return;
    // A box that reaches the eye's plane (its corners' w of both signs, or none) has no outline.
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < 8; ++i) {
        positive = positive || apex[i].w > 1e-9;
        negative = negative || apex[i].w < -1e-9;
        // A w near zero, or NaN, sets both flags, which makes them equal and turns all eight
        // corners into NaN before any division could blow up.
        if (!(std::fabs(apex[i].w) > 1e-9))
            positive = negative = true;
    }
    for (int i = 0; i < 8; ++i) {
        const double w = apex[i].w;
        apex[i] = positive != negative ? CVVect4D(apex[i].x / w, apex[i].y / w, apex[i].z / w, 1.0)
                                       : CVVect4D(std::nan(""), std::nan(""), std::nan(""), 1.0);
    }
}

// A perspective map has no single linear part, so its slope at one point stands in for it.
CVMatrix4D LinearPart(const CVMatrix4D& m)
{
    if (!IsProjective(m))
        return m;
    // The Jacobian of the divided map at the unit cube's centre.
    const CVVect4D q = m * CVVect4D(0.5, 0.5, 0.5, 1.0);
    CVMatrix4D j;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            j.m[r][c] = q.w != 0.0 ? (m.m[r][c] - (r == 0 ? q.x : r == 1 ? q.y : q.z) / q.w * m.m[3][c]) / q.w
                                   : std::nan("");
    return j;
}

bool InverseDirection(const CVMatrix4D& matrix, const CVVect4D& v, CVVect4D& out)
{
    const CVMatrix4D m = LinearPart(matrix);
    double scale = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!std::isfinite(m.m[r][c]))
                return false;
            scale = std::max(scale, std::fabs(m.m[r][c]));
        }
    const double det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
                       m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
                       m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
    // Singular within rounding relative to the size of the entries.
    if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * scale * scale * scale)
        return false;
    out = m.Inverse3D().TransformVect3D(CVVect4D(v.x, v.y, v.z, 0.0));
    out.w = 0.0;
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

bool DepthDirection(const CVMatrix4D& m, CVVect4D& d) { return InverseDirection(m, CVVect4D(0, 0, -1, 0), d); }

bool IsFacePicked(int face, const CVVect4D& d)
{
    const double along[3] = {d.x, d.y, d.z};
    // The tolerance also picks faces seen edge-on, where rounding could give the product either
    // sign.
    return kFaceSign[face] * along[kFaceAxis[face]] >= -kEdgeOnTolerance;
}

bool AreDrawable(const CVVect4D apex[8])
{
    // Half the int range leaves room for the 0.5 that ToPixel adds before its cast. NaN corners
    // fail the finite test.
    constexpr double kLimit = static_cast<double>(INT_MAX / 2);
    for (int i = 0; i < 8; ++i)
        if (!std::isfinite(apex[i].x) || !std::isfinite(apex[i].y) || std::fabs(apex[i].x) > kLimit ||
            std::fabs(apex[i].y) > kLimit)
            return false;
    return true;
}

POINT ToPixel(const CVVect4D& p) { return POINT{static_cast<LONG>(p.x + 0.5), static_cast<LONG>(p.y + 0.5)}; }

void DrawQuad(CDC* dc, const CVVect4D& p0, const CVVect4D& p1, const CVVect4D& p2, const CVVect4D& p3)
{
    dc->MoveTo(ToPixel(p0));
    dc->LineTo(ToPixel(p1));
    dc->LineTo(ToPixel(p2));
    dc->LineTo(ToPixel(p3));
    // Returning to the first corner closes the outline; LineTo leaves out its end pixel, which the
    // next line then starts with.
    dc->LineTo(ToPixel(p0));
}

void DrawPickedFaces(CDC* dc, const CVVect4D apex[8], const CVVect4D& d)
{
    for (int face = 0; face < kFaceCount; ++face)
        if (IsFacePicked(face, d)) {
            const int* f = kFaces[face];
            DrawQuad(dc, apex[f[0]], apex[f[1]], apex[f[2]], apex[f[3]]);
        }
}

} // namespace volumebox
