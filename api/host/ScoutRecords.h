// The scout manager's records: the planes of an image set on a monitor, a monitor's shown
// image, the current instance and the colon tools' shared position.
#pragma once

#include "api/render3d/VVect4D.h"
#include "base/CString.h"

#include <vector>

// One image plane of a scout-line source.
struct _SCOUT_INFO {
    CVVect4D position;
    CVVect4D normal;
    // 0, 1 or 2: the class of the normal.
    int orientation = 0;
    int instanceNo = 0;
    // 0 for a series number above 0, else the number (0 or negative).
    int seriesValue = 0;
    CString frameOfReferenceUID;
};

// The planes of one image set shown on a monitor.
struct _SCOUT_INFO_ARR {
    CString studyUID;
    CString seriesUID;
    CString frameOfReferenceUID;
    std::vector<_SCOUT_INFO> infos;
    int crosslink = 0;
    // 1 when the set combines several series or a whole study.
    int combined = 0;
    int imageValue = 0;
    int monitorIndex = -1;
    // 1 when the records are the planes a 3D view shows (its reslices), every one current.
    int viewPlanes = 0;
};

// The state-variable event (group "BASIC", state 2) that tells the views a 3D view's planes in
// the scout manager's sets changed.
constexpr unsigned int kScoutEventViewPlanes = 10197;

// The image one virtual monitor shows.
struct _VM_SCOUT_FRAME_SEL_INFO {
    int monitorIndex = -1;
    CString sopInstanceUID;
    // 1-based, 0 for none.
    int frameNo = 0;
};

struct _SCOUT_CURRENT_INSTANCE {
    CString sopInstanceUID;
    int frameNo = 0;
};

// Kept for the colon tools and handed back unchanged.
struct _COLON_SYNC_POSITION {
    double distance = 0;
    int index = 0;
    CVVect4D points[3];
    int flag = 0;
};
