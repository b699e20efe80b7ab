// Numeric ids of the host's and the viewer's service objects, as the lookups answer them.
#pragma once

#include "gui/Ylvane/HostObjectIds.h"  // header only: users need not link the GUI library

namespace corbant {

using hostobject::GlobalObjectId;
using enum hostobject::GlobalObjectId;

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
