// Which reference list a referenced object's SOP class belongs to.
#pragma once

#include "Keldra/KeldraExport.h"
#include "base/CString.h"

enum SOPClassKind {
    SOPCLASS_UNKNOWN = 0,
    SOPCLASS_COMPOSITE = 1,
    SOPCLASS_IMAGE = 2,
    SOPCLASS_WAVEFORM = 3
};

// Exact text match against the fixed table of storage SOP classes.
KELDRA_EXPORT SOPClassKind GetSOPClassKind(const CString& sopClassUID);
