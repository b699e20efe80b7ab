// How the freehand and polyline MPR tools draw their path's slab and its batch copies: the
// dotted slab lines at half the slab on either side, and a copy moved across the path.
#pragma once

#include "api/framework/VFreehandLine.h"
#include "base/Types.h"

class CDC;

namespace mpr {

// The two dotted lines at h/2 pixels either side of the first count points. A point on its
// successor has no direction of its own and keeps the last one.
void DrawSlabLines(CDC* dc, const CVFreehandLine& path, int count, double h, COLORREF colour);
// The path moved by k times the offset and scaled, solid; false with fewer than 2 points.
bool DrawPathCopy(CDC* dc, const CVFreehandLine& path, int k, double scale, const CVPoint3D<double>& offset, int width,
                  COLORREF colour);

} // namespace mpr
