// One entry of a study's report list, its texts as the list gives them.
#pragma once

#include "base/CString.h"

struct TorvelReportRecord {
    CString index;
    CString reportDttm;
    CString completeStat;
    CString verifyStat;
    CString titleCodes;
    CString filePath;
};
