// One record per virtual monitor of the scout query: its image-set keys and the first image
// its 2D unit shows.
#pragma once

#include "base/CString.h"

struct _SCOUT_DATAINFO {
    CString Keys[4];  // study key first
    int MonitorID = -1;
    CString SOPInstanceUID;
    int FrameNumber = 0;  // 1-based
    int Reserved = 0;
};
