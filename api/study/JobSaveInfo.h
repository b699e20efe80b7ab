// One saved reading job of a study.
#pragma once

#include "base/CString.h"

struct _JOB_SAVE_INFO {
    CString strKey;
    CString strUser;
    CString strInfo;  // local volume path, "\", study key, "\", the job's text
    CString strVolumeUser;
    CString strVolumePassword;
};
