// The geometry that the 3D views' box overlays share: the eight apexes of a box in normalised
// volume coordinates under the viewing matrix, its six faces, the view's depth axis in the
// volume and the rule that picks the faces to draw.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"

class CDC;

namespace volumebox {

constexpr int kFaceCount = 6;
// Faces in testing and drawing order: z minimum, z maximum, x maximum, x minimum, y minimum,
// y maximum, each four apexes in drawing order.
inline constexpr int kFaces[kFaceCount][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 5, 6, 2},
                                              {0, 4, 7, 3}, {0, 1, 5, 4}, {3, 2, 6, 7}};
// The axis (0 x, 1 y, 2 z) and the sign of each face's outward normal.
inline constexpr int kFaceAxis[kFaceCount] = {2, 2, 0, 0, 1, 1};
inline constexpr int kFaceSign[kFaceCount] = {-1, 1, 1, -1, -1, 1};
constexpr double kEdgeOnTolerance = 0.00001;

// The images under m of (x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0) and the same
// at z1, each taken with w = 1. A perspective camera's m (its bottom row not (0, 0, 0, 1)) is
// divided through; a corner behind its eye gets no finite place.
GORVANE_EXPORT void Apexes(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& m, CVVect4D apex[8]);
// m's 3 x 3 part, or for a perspective m its Jacobian at the unit cube's centre.
GORVANE_EXPORT CVMatrix4D LinearPart(const CVMatrix4D& m);
// (0, 0, -1) through the inverse of m's linear part; false when that part has no inverse or
// the matrix holds a value that is not finite, so that nothing is drawn, hit or moved.
GORVANE_EXPORT bool DepthDirection(const CVMatrix4D& m, CVVect4D& d);
// A vector through the inverse of m's 3 x 3 part, with the same refusal.
GORVANE_EXPORT bool InverseDirection(const CVMatrix4D& m, const CVVect4D& v, CVVect4D& out);
GORVANE_EXPORT bool IsFacePicked(int face, const CVVect4D& d);
// Whether every apex lands on a finite pixel an int can hold.
GORVANE_EXPORT bool AreDrawable(const CVVect4D apex[8]);
// Rounded as device pixels are: + 0.5, truncated toward zero.
GORVANE_EXPORT POINT ToPixel(const CVVect4D& p);
// Move to the first point, lines to the others and back.
GORVANE_EXPORT void DrawQuad(CDC* dc, const CVVect4D& p0, const CVVect4D& p1, const CVVect4D& p2, const CVVect4D& p3);
// The faces of the box that the rule picks for d, in face order, with the selected pen.
GORVANE_EXPORT void DrawPickedFaces(CDC* dc, const CVVect4D apex[8], const CVVect4D& d);

} // namespace volumebox
