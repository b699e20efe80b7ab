// The mammography plug-in's module-wide services: InitFU's declaration of the unit "Mammo",
// the controller it hands to the viewer (viewer object 5029) and the GUI controller with the
// sequence step buttons, the units it made, and Close, which takes all of it back before the
// code is unloaded.
#pragma once

#include "api/host/FUInfo.h"
#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"

#include <vector>

class CVFunctionUnit;
class CVMammoController;
class CVMammoUnit;

namespace zeltomammo {

constexpr const wchar_t* kUnitName = L"Mammo";

HINSTANCE ModuleInstance();

// The plug-in's units while they live, in the order they were made.
void RegisterUnit(CVMammoUnit* unit);
void UnregisterUnit(CVMammoUnit* unit);
const std::vector<CVMammoUnit*>& Units();
// The controller InitFU made; null before InitFU and after Close.
CVMammoController* Controller();

// What the exported entry points do. The unit and InitFU's records pass to the caller; a name
// the plug-in does not declare gets no unit, nor does any while the 2D plug-in is missing. The
// plug-in reaches the host through the imaging library's lookups, which the viewer sets.
int Init(_FU_INFO** info, int* count, const CString& path);
CVFunctionUnit* CreateUnit(const CString& name, void* display);
int Shutdown();

} // namespace zeltomammo
