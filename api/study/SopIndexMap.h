// One entry of a series' SOP index: an instance's SOP instance UID and its list position.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

struct _SOPINDEXMAP {
    CString strSOPInstanceUID;
    int nIndex = 0;
};

// Case-sensitive order of the UIDs: -1, 0 or 1.
CORBANT_EXPORT int CompareSOPIndex(const _SOPINDEXMAP* key, const _SOPINDEXMAP* item);
