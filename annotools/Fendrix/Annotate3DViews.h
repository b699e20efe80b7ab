// What the annotations of 3D views share: whether the view shows a volume point, and whether a
// record of the shared 3D list was written by another view.
#pragma once

#include "api/framework/VPoint3D.h"

class CVUIAnnotateManager;
class CVView;
struct ANNOTATE_INFO;

namespace annotate3d {

// 1 when the view shows the point: on "MPR" when its drawn depth lies within half a unit of the
// shown plane, on "Endo" when the voxel is visible, elsewhere always; 0 without a parameter.
int IsShownHere(CVUIAnnotateManager& manager, CVView* view, double drawnDepth, const CVPoint3D<double>& stored);
// Another unit wrote the record, or on "MPR" another index of the unit.
bool OwnedByOtherView(CVUIAnnotateManager& manager, CVView* view, const ANNOTATE_INFO& info);

} // namespace annotate3d
