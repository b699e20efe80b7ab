// Numeric ids of the host's and the viewer's service objects, as the lookups answer them.
#pragma once

namespace corbant {

// Give a new entry an explicit number: one inserted without it after kGlobalSettingManager (1010)
// would become 1011, silently equal to kGlobalResMngrVeryHigh. The three kGlobalResMngr ids, 1008,
// 1011 and 1012, are not evenly spaced, so none can be computed from another.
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

// Starts at 5001, above the highest GlobalObjectId (1014), so a plain int belongs to one enum at
// most. 5009, 5010, 5015 and 5019 are gaps, so a loop over the range meets numbers without a name.
enum ViewerObjectId : int {
    kViewerLayoutManager = 5001,
    kViewerRelationManager = 5002,
    kViewerFUManager = 5003,
    kViewerGUIControllerManager = 5004,
    kViewerGUIDataManager = 5005,
    kViewerToolboxDataManager = 5006,
    kViewerStateVariablesManager = 5007,
    kViewerPropertyManager = 5008,
    kViewerHPManager = 5011,
    kViewerDataManager = 5012,
    kViewerMeasureCalculator = 5013,
    kViewerSculptManager = 5014,
    kViewerSegmentManager = 5016,
    kViewerUploadAgent = 5017,
    kViewerUIMapManager = 5018,
    kViewerSimpleViewManager = 5020,
    kViewerPresentationStateManager = 5021,
    kViewerScoutManager = 5022,
    kViewerLoader = 5023,
    kViewerAnnotateClipboard = 5024,
    kViewerGPUManager = 5025,
    kViewerMemoryManager = 5026,
    kViewerVolumeMeasureManager = 5027,
    kViewerDataManipulator = 5028,
    kViewerMammoController = 5029,
    kViewerTICManager = 5030,
};

} // namespace corbant
