// One search condition of the advanced thumbnail dialog: a modality (upper case, no blanks), a
// study description and whether the condition is active.
#pragma once

#include "base/CString.h"

struct SSearchCondition {
    CString modality;
    CString description;
    int active = 0;
};
