// The plug-in's five entry points, the only names the library exports; the viewer shell binds
// them by name.
#include "api/host/FUInfo.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/PlimsorExport.h"
#include "view2d/V2DActionTable.h"

extern "C" {

PLIMSOR_EXPORT int InitFU(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count, CString s1, CString s2)
{
    return plimsor::Init(lookup, info, count, s1, s2);
}

PLIMSOR_EXPORT CVFunctionUnit* CreateFU(CString name, void* display)
{
    return plimsor::CreateUnit(display);
}

PLIMSOR_EXPORT CWnd* CreateViewParamWnd(CWnd* parent, RECT& rect, float scale, SIZE size)
{
    return plimsor::CreateParamWindow(parent, rect, scale, size);
}

PLIMSOR_EXPORT int RegisterAction()
{
    return plimsor::RegisterActionTable();
}

PLIMSOR_EXPORT int Close()
{
    return plimsor::Shutdown();
}

} // extern "C"
