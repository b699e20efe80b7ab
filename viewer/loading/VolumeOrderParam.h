// What a volume order carries besides the order itself: the frames taken into the volume
// and the progress of the download and post-processing steps.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <vector>

class CVDataFrameInfo;

class HALVEX_EXPORT VOLUME_ORDER_PARAM {
public:
    // Values of m_nState.
    enum : int {
        kStateDownload = 0,
        kStatePostProcessing = 0x10,
        kStateDone = 0x20,
        kStateFailed = 0x40,
        kStateNoMemory = 0x80,
    };

    VOLUME_ORDER_PARAM() = default;
    VOLUME_ORDER_PARAM(const VOLUME_ORDER_PARAM&) = delete;
    VOLUME_ORDER_PARAM& operator=(const VOLUME_ORDER_PARAM&) = delete;
    virtual ~VOLUME_ORDER_PARAM();

    // The frames belong to their instances; the array only refers to them.
    std::vector<CVDataFrameInfo*> m_arrFrames;
    int m_nSliceStep = 0;
    int m_nNextIndex = 0;  // where the download step resumes, and then the post-processing scan
    int m_nDoneCount = 0;
    int m_nFailedDecodeCount = 0;  // failed in post-processing, not yet repaired
    int m_nRepairCount = 0;
    int m_nState = kStateDownload;
};
