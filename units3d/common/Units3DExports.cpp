// The plug-in's five entry points, the only names the library exports; the viewer shell binds
// them by name.
#include "api/host/FUInfo.h"
#include "units3d/common/Units3DActions.h"
#include "units3d/common/Units3DEntry.h"
#include "units3d/common/Units3DExport.h"

extern "C" {

UNITS3D_EXPORT int InitFU(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count, CString, CString)
{
    return units3d::Init(lookup, info, count);
}

UNITS3D_EXPORT CVFunctionUnit* CreateFU(CString name, void* display)
{
    return units3d::CreateUnit(name, display);
}

// The 3D units have no view-parameter window of their own.
UNITS3D_EXPORT CWnd* CreateViewParamWnd(CWnd*, RECT&, float, SIZE) { return nullptr; }

UNITS3D_EXPORT int RegisterAction() { return units3d::RegisterActions(); }

UNITS3D_EXPORT int Close() { return units3d::Shutdown(); }

} // extern "C"
