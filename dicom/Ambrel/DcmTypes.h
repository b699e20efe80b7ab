// Results and kinds shared by every class of the foundation library.
#pragma once

#include "dicomkit/McTypes.h"

// Result of the library's operations and of the callbacks callers supply to it.
// Callers test for DCM_SUCCESS.
enum DCMRESULT : int {
    DCM_FAILURE = 0,
    DCM_SUCCESS = 1,
};

// The kind of DICOM data an object holds.
enum dcmobject_t : int {
    DCMOBJECT_NONE = 0,
    DCMOBJECT_MESSAGE = 1,
    DCMOBJECT_FILE = 2,
    DCMOBJECT_ITEM = 3,
};
