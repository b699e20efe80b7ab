// One cell of the simple grid: its text and the caller's data word.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"

struct WENDRIL_EXPORT SCellData4SimpleGrid {
    CString strText;
    unsigned long dwData = 0;
};
