// The records that some module messages of the viewer carry; the sender owns them.
#pragma once

#include "base/CString.h"

// Message 1539: close after reading, then open what the option names.
struct OPEN_OPTION_RECORD {
    int nCloseOption = 0;
    CString strStudyKey;
    // 1 the study list, 2 the next exam, 3 the next exam an outside reporting system names.
    int nOpenOption = 0;
    CString strNextStudyKey;
};

// Message 1757: a study's status.
struct STUDY_STATUS_RECORD {
    CString strStudyKey;
    CString strStatus;
    int nNumber = 0;
};

// Message 1732: the studies opened, for the archive's audit trail.
struct AUDIT_LOG_RECORD {
    CString strStudyKeys;  // each key followed by "|"
    CString strAction;     // "Study opened"
    CString strText;       // empty
    CString strMode;       // the open mode's name, empty for an unnamed mode
};
