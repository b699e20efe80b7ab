// The colon path library's points lie on its half-resolution grid and follow the voxel flood:
// along a bend or near a closed end they drift towards the wall. Each point is moved onto the
// middle of the lumen's cross-section across the path there.
#pragma once

#include "api/framework/VPoint3D.h"

#include <vector>

class CVVolumeData;

namespace colonlumen {

// Points in normalised volume coordinates, moved in place; a point whose cross-section the
// rays do not close (open to the volume's edge, or not in air) stays where it is. Points within
// 2 mm of the one before are dropped, and a path that turns back on itself is put in order.
void CentreInLumen(CVVolumeData& volume, std::vector<CVPoint3D<double>>& points);

// Whether a gantry-space point lies in air inside the volume.
bool InAir(CVVolumeData& volume, const CVPoint3D<double>& gantry);
// Whether it lies in air that tissue closes round along the six axes: a lumen, not the air
// round the body.
bool InClosedAir(CVVolumeData& volume, const CVPoint3D<double>& gantry);

} // namespace colonlumen
