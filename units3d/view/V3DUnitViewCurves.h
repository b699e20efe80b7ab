// The curved MPR tools on the projection (MIP): its tools address the unit that makes curved
// images, which the viewer's MPR unit stands in for; what they send goes to the MPR unit shown
// in any pane, and its fourth cell shows the curved image.
#pragma once

#include "base/CString.h"

class CV3DUnitParam;
class IVParameter;

namespace units3d {

// For a unit of that name whose tools draw curves without showing the curved image: sets the
// parameter's sink to the shown MPR unit's parameter. Other units are left alone.
void SendCurvesToShownMPR(const CString& unitName, CV3DUnitParam& params);
// The parameter of the MPR unit shown in a pane, null while none is.
IVParameter* ShownMPRParam();
// Whether a unit of that name carries the curved MPR path tools.
bool HasCurveTools(const CString& unitName);

} // namespace units3d
