// One instance of the study list's catalogue.
#pragma once

#include "base/CString.h"

class CResultInstItem {
public:
    CString strSOPInstanceUID;
    CString strSOPClassUID;
    CString strFileLocation;  // the image file's path on the medium
    CString strSourceType;
    CString strImageNo;
    int nInstanceKey = 0;
};
