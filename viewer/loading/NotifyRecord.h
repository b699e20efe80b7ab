// The records with which the loader hands a finished load to the notifier. The loader
// builds them on its stack; the notifier copies what it keeps.
#pragma once

#include "base/CString.h"
#include "base/StringArray.h"
#include "base/Types.h"

#include <memory>

class CLImage;

// The message kinds; the names are the notification_message_type texts.
enum NOTIFY_MESSAGE_TYPE : int {
    NMT_ORD_INSTANCE_LOAD_INFO = 0,
    NMT_ORD_INSTANCE_ERROR_INFO = 1,
    NMT_ORD_INSTANCE_WITH_GSPS_LOAD_INFO = 2,
    NMT_ORD_SERIES_COMP_INFO = 3,
    NMT_ORD_VOLUME_LOAD_INFO = 4,
    NMT_ORD_VOLUME_PROGRESS_INFO = 5,
    NMT_ORD_VOLUME_PROGRESS_INFO2 = 6,
    NMT_ORD_VOLUME_COURSE_INFO = 7,
    NMT_ORD_VOLUME_ERROR_INFO = 8,
    NMT_OBR_INSTANCE_INFO = 9,
    NMT_ORD_DIMENSION_INFO = 10,
};

// Kinds 0, 1, 2 and 10. One document is built per caller.
struct NOTIFY_INSTANCE_INFO {
    CString strSOPInstanceUID;
    CString strSeriesInstanceUID;
    CStringArray arrCallers;
    CString strImageType;
    int nFrameIndex = 0;
    CLImage* pImage = nullptr;  // null for kind 1
    // The loader's share of pImage while the notice is out: a record closed meanwhile frees
    // its store only once the notice has been given back.
    std::shared_ptr<CLImage> share;
};

// Kinds 4, 7 and 8.
struct NOTIFY_VOLUME_INFO {
    CString strVolumeID;
    CStringArray arrCallers;
    // The built volume (a CLVolume) as a whole address; 0 when none was built.
    UINT_PTR nVolumeAddr = 0;
    // "No error", or why building failed.
    CString strError;
};

// Kinds 5 and 6.
struct NOTIFY_PROGRESS_INFO {
    CString strSeriesUID;
    int nCurrentIndex = 0;
    int nTotalCount = 0;
};

// Kind 9.
struct NOTIFY_OBR_INFO {
    int nStatus = 0;  // 0 success, 1 failure
    CString strDestinationFolder;
    CString strSOPInstanceUID;
    CStringArray arrCallers;
};

struct NOTIFY_RECORD {
    int nKind = 0;
    // The kind's payload (for kind 3 a CString with the series uid); the caller's own.
    void* pPayload = nullptr;
};
