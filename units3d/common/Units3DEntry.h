// The 3D plug-in's module-wide services: the host lookup handed in by InitFU, the units it
// declares, and the record of the units it made, which Close destroys before the code goes.
#pragma once

#include "api/host/FUInfo.h"
#include "base/CString.h"
#include "base/Types.h"

#include <vector>

class CV3DUnit;
class CVFunctionUnit;

namespace units3d {

// The names of the units, in the order the pane's list shows them.
constexpr const wchar_t* kUnitNames[] = {L"MPR", L"VR", L"MIP", L"Endo", L"Colon"};

void RegisterUnit(CV3DUnit* unit);
void UnregisterUnit(CV3DUnit* unit);
int LiveUnitCount();
// The units made and not yet gone.
const std::vector<CV3DUnit*>& LiveUnits();

// What the exported entry points do. The unit and InitFU's records pass to the caller; a name
// the plug-in does not declare gets no unit.
int Init(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count);
CVFunctionUnit* CreateUnit(const CString& name, void* display);
int Shutdown();

} // namespace units3d
