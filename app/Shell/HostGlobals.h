// The global-object lookup of the main program: every host service and both modules by id.
#pragma once

#include "base/Types.h"

namespace pelidor {

enum GlobalObjectId : UINT {
    kViewerModule = 102,
    kWorklistModule = 103,
    kDcmApp = 1000,
    kSystemInfo = 1001,
    kMonitorManager = 1002,
    kLogManager = 1004,
    kCaptureManager = 1006,
    kResMngrOrdinary = 1008,
    kSettingManager = 1010,
    kResMngrVeryHigh = 1011,
    kResMngrHigh = 1012,
    kInfoFromServer = 1014,
};

} // namespace pelidor

// The object of that id, or null; takes no lock (the statics never move, the module
// pointers change only on the user-interface thread).
void* GetHostGlobalObjectFn(UINT id);

class CVelornaApp;
// The application object, one for the process.
CVelornaApp* GetVelornaApp();
