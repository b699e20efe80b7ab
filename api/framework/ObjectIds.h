// Numeric ids of the host's and the viewer's service objects, as the lookups answer them.
#pragma once

namespace corbant {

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

enum ViewerObjectId : int {
    kViewerRelationManager = 5002,
    kViewerFUManager = 5003,
    kViewerGUIDataManager = 5005,
    kViewerToolboxDataManager = 5006,
    kViewerStateVariablesManager = 5007,
    kViewerGUIControllerManager = 5004,
    kViewerPropertyManager = 5008,
    kViewerUIMapManager = 5018,
};

} // namespace corbant
