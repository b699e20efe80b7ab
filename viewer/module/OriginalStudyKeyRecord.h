// The record of module message 1991: the keys the caller knows (a study key and a patient ID),
// and where the original study key goes.
#pragma once

#include "base/CString.h"

struct _ORIGINAL_STUDY_KEY_RECORD {
    CString studyKey;
    CString patientID;
    CString* output = nullptr;
};
