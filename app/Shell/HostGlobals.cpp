// The host's single instances, constructed in this order before the program starts and
// destroyed in reverse order after it ends; one file, so that the order holds.
#include "Shell/HostGlobals.h"

#include "Ambrel/DcmApp.h"
#include "Shell/XCaptureManager.h"
#include "Shell/VelornaApp.h"
#include "Shell/XLogManager.h"
#include "Shell/XInfoFromServer.h"
#include "Shell/XMonitorManager.h"
#include "Shell/XSettingManager.h"
#include "Shell/XSystemInfo.h"
#include "Wendril/EXResMngr.h"

namespace host_globals {
CXLogManager g_logManager;
CVelornaApp g_theApp;
CEXResMngr g_resMngrOrdinary;
CEXResMngr g_resMngrHigh;
CEXResMngr g_resMngrVeryHigh;
CXInfoFromServer g_infoFromServer;
CXSystemInfo g_systemInfo;
CDcmApp g_dcmApp;
CXMonitorManager g_monitorManager;
CXCaptureManager g_captureManager;
CXSettingManager g_settingManager;
} // namespace host_globals

void* GetHostGlobalObjectFn(UINT id)
{
    using namespace host_globals;
    switch (id) {
    case corbant::kGlobalViewerModule:
    case corbant::kGlobalStudyListModule: return g_theApp.GetModuleObject(id);
    case corbant::kGlobalDcmApp: return &g_dcmApp;
    case corbant::kGlobalSystemInfo: return static_cast<IXSystemInfo*>(&g_systemInfo);
    case corbant::kGlobalMonitorManager: return static_cast<IXMonitorManager*>(&g_monitorManager);
    case corbant::kGlobalLogManager: return static_cast<IXLogManager*>(&g_logManager);
    case corbant::kGlobalCaptureManager: return &g_captureManager;
    case corbant::kGlobalResMngrOrdinary: return &g_resMngrOrdinary;
    case corbant::kGlobalSettingManager: return static_cast<IXSettingManager*>(&g_settingManager);
    case corbant::kGlobalResMngrVeryHigh: return &g_resMngrVeryHigh;
    case corbant::kGlobalResMngrHigh: return &g_resMngrHigh;
    case corbant::kGlobalInfoFromServer: return static_cast<IXInfoFromServer*>(&g_infoFromServer);
    default: return nullptr;
    }
}

CVelornaApp* GetVelornaApp() { return &host_globals::g_theApp; }
