// The host's single instances, constructed in this order before the program starts and
// destroyed in reverse order after it ends; one file, so that the order holds.
#include "Shell/HostGlobals.h"

#include "Ambrel/DcmApp.h"
#include "Shell/HostServices.h"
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
    case pelidor::kViewerModule:
    case pelidor::kWorklistModule: return g_theApp.GetModuleObject(id);
    case pelidor::kDcmApp: return &g_dcmApp;
    case pelidor::kSystemInfo: return static_cast<IXSystemInfo*>(&g_systemInfo);
    case pelidor::kMonitorManager: return static_cast<IXMonitorManager*>(&g_monitorManager);
    case pelidor::kLogManager: return static_cast<IXLogManager*>(&g_logManager);
    case pelidor::kCaptureManager: return &g_captureManager;
    case pelidor::kResMngrOrdinary: return &g_resMngrOrdinary;
    case pelidor::kSettingManager: return static_cast<IXSettingManager*>(&g_settingManager);
    case pelidor::kResMngrVeryHigh: return &g_resMngrVeryHigh;
    case pelidor::kResMngrHigh: return &g_resMngrHigh;
    case pelidor::kInfoFromServer: return static_cast<IXInfoFromServer*>(&g_infoFromServer);
    default: return nullptr;
    }
}

CVelornaApp* GetVelornaApp() { return &host_globals::g_theApp; }
