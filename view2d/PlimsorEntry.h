// The plug-in's module-wide services: the host lookup handed in by InitFU, the module handle,
// and the record of what the plug-in made and handed to the host's managers, which it takes
// back and destroys before its code is unloaded.
#pragma once

#include "api/host/FUInfo.h"
#include "base/Module.h"
#include "base/Types.h"

class CV2DFunctionUnit;
class CVStateVariables;

// The host's answer for a viewer object (5001 to 5030) or a global object; null before InitFU
// or for an id the host does not answer.
void* GetHostViewerObject(UINT id);
void* GetHostObject(UINT id);
HINSTANCE Get2DModuleInstance();
// 1 once InitFU has run.
int IsHostInitialised();
// The study list's answer to request 1556 (0 when it gives none).
int GetAlternativeReportFlag();

namespace plimsor {

// The host lookup alone, without the rest of InitFU (tests of single classes).
void SetHostLookup(PFN_GLOBAL_OBJECT lookup);
// The host-initialised flag alone (tests of single classes).
void SetHostInitialised(int flag);

// The plug-in's units and state groups while they live, so that Close can destroy what the
// host still holds.
void RegisterUnit(CV2DFunctionUnit* unit);
void UnregisterUnit(CV2DFunctionUnit* unit);
void RegisterStateGroup(CVStateVariables* group);

// What the exported entry points do (InitFU, CreateFU, CreateViewParamWnd, Close). The unit,
// the window and InitFU's records pass to the caller.
int Init(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count, CString s1, CString s2);
CVFunctionUnit* CreateUnit(void* display);
CWnd* CreateParamWindow(CWnd* parent, RECT& rect, float scale, SIZE size);
int Shutdown();

} // namespace plimsor
