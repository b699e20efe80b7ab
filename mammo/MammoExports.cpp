// The plug-in's five entry points, the only names the library exports; the viewer shell binds
// them by name.
#include "api/host/FUInfo.h"
#include "mammo/MammoEntry.h"
#include "mammo/MammoExport.h"
#include "mammo/MammoPatientStep.h"

extern "C" {

ZELTOMAMMO_EXPORT int InitFU(PFN_GLOBAL_OBJECT, _FU_INFO** info, int* count, CString s1, CString)
{
    return zeltomammo::Init(info, count, s1);
}

ZELTOMAMMO_EXPORT CVFunctionUnit* CreateFU(CString name, void* display)
{
    return zeltomammo::CreateUnit(name, display);
}

// The unit's view parameters are the 2D unit's; it has no panel of its own.
ZELTOMAMMO_EXPORT CWnd* CreateViewParamWnd(CWnd*, RECT&, float, SIZE) { return nullptr; }

// The 2D unit's actions reach the unit's views through the 2D plug-in's table; the unit's own
// are its patient step's dedicated keys.
ZELTOMAMMO_EXPORT int RegisterAction() { return zeltomammo::RegisterPatientActions(); }

ZELTOMAMMO_EXPORT int Close() { return zeltomammo::Shutdown(); }

} // extern "C"
