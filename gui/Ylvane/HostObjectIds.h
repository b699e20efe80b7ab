// Numeric ids of the host's service objects, as its global-object lookup answers them. Kept at
// the lowest library that asks for them, so the common GUI library and the imaging library
// above it name each id once.
#pragma once

namespace hostobject {

enum GlobalObjectId : int {
    kGlobalViewerModule = 102,
    kGlobalStudyListModule = 103,
    kGlobalDcmApp = 1000,
    kGlobalSystemInfo = 1001,
    kGlobalMonitorManager = 1002,
    kGlobalLogManager = 1004,
    kGlobalCaptureManager = 1006,
    kGlobalResMngrOrdinary = 1008,
    kGlobalSettingManager = 1010,
    kGlobalResMngrVeryHigh = 1011,
    kGlobalResMngrHigh = 1012,
    kGlobalInfoFromServer = 1014,
};

} // namespace hostobject
