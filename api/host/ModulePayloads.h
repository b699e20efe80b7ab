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
