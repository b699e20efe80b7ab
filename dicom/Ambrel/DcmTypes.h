// Results and kinds shared by every class of the foundation library.
#pragma once

#include "dicomkit/McTypes.h"

// Result of the library's operations and of the callbacks callers supply to it.
// Callers test for DCM_SUCCESS.
enum DCMRESULT : int {
    DCM_FAILURE = 0,
    DCM_SUCCESS = 1,
};

// The result of a toolkit status: success exactly for status 1.
inline DCMRESULT ResultOfStatus(MC_STATUS status)
{
    return status == MC_NORMAL_COMPLETION ? DCM_SUCCESS : DCM_FAILURE;
}

// The same for static operations: writes the status to the optional out-parameter.
inline DCMRESULT ReportStatusTo(MC_STATUS status, MC_STATUS* pStatus)
{
    if (pStatus)
        *pStatus = status;
    return ResultOfStatus(status);
}

// The kind of DICOM data an object holds.
enum dcmobject_t : int {
    DCMOBJECT_NONE = 0,
    DCMOBJECT_MESSAGE = 1,
    DCMOBJECT_FILE = 2,
    DCMOBJECT_ITEM = 3,
};
