// One record per virtual monitor of the scout query: its image-set keys, the first image its 2D
// unit shows and the series its image set combines.
#pragma once

#include "base/CString.h"

class CStringList;

struct _SCOUT_DATAINFO {
    CString Keys[4];  // study key first
    int MonitorID = -1;
    CString SOPInstanceUID;
    int FrameNumber = 0;  // 1-based
    int Reserved = 0;
    // The monitor's own list of the series UIDs its image set shows (may be empty); not owned,
    // valid while the layout stands.
    const CStringList* SeriesUIDs = nullptr;
};
