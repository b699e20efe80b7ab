// What the MPR tools ask of the viewer, by view: the relation manager and a view's parameter,
// window, volume converter and batch switch, the mouse action of a root view's state group,
// whether a 3D MPR unit is shown, and the slab change of a wheel notch. Null or 0 when a
// service is missing.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CVCoordinateConverter;
class CVMeasureCalculator;
class CVStateVariables;
class CVView;
class IVParameter;
class IVRelationManager;

namespace mpr {

IVRelationManager* Relations();
CVMeasureCalculator* Calculator();
IVParameter* ParamsOf(CVView* view);
CVStateVariables* StateGroupOf(CVView* root);
bool ReadMouseAction(CVView* root, DWORD& group, DWORD& action);
// The converter of the view's volume, null while the volume has no voxels.
CVCoordinateConverter* ConverterOf(CVView* view);
CString FUNameOf(CVView* view);
// 1 while the view's batch switch (45009) is on and names the view.
int IsBatchOnFor(CVView* view);
// Whether a tool of that mouse action takes part: 1 on its action, or while its action was the
// last of the MPR tools and batch making is on for the view (batchOnly 1); 0 otherwise. show
// is 1 or 0 when the tool is to be shown or hidden, -1 when its visibility stays.
int CheckToolAction(CVView* root, CVView* view, DWORD toolAction, int& batchOnly, int& show);
// 1 when the layout shows a "3DMPR" unit, or the "MPR" unit of the viewer's 3D units, which
// makes the curved images itself.
int Is3DMPRShown();
// Sets the cursor of this library on the root view's window and marks it set; false without
// the window.
bool SetRootCursor(CVView* root, unsigned short cursor);
// The slab in voxels after a change of whole millimetres, never below 0; pixels takes the new
// slab in view pixels at the zoom. Both stay as they were when the view's volume has no spacing.
double SlabAfterNotches(CVView* view, double voxels, int notches, double zoom, double& pixels);

} // namespace mpr
