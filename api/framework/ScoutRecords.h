// The scout manager's records: the planes of an image set on a monitor, a monitor's shown
// image, the current instance and the positions the colon and MPR views synchronise by.
#pragma once

#include "api/framework/VPlane.h"
#include "api/framework/VVect4D.h"
#include "base/CString.h"

#include <vector>

class CVDisplay;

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

// The colon fly-through position one display publishes for the others: the camera's place on
// its path (as an index and as a share of the path), its direction and up, the double-clicked
// volume point, and the display that wrote it, so that it never applies its own record.
struct _COLON_SYNC_POSITION {
    double ratio = 0;
    int index = 0;
    CVVect4D direction;
    CVVect4D up;
    CVVect4D clicked;
    CVDisplay* source = nullptr;
};

// An MPR plane centre one display publishes for the others: the principal axis of the plane's
// normal (0 x, 1 y, 2 z), the centre's coordinate along it (normalised volume coordinates) and
// the writer's display.
struct _MPR_SYNC_POSITION {
    int axis = 0;
    double coordinate = 0;
    CVDisplay* source = nullptr;
};

// One spine label: placed on one image, it names a point of the patient's anatomy, so that
// views of the study's other series can show the label nearest to their own plane.
struct _SPINE_LABEL_INFO {
    // The panel's label type (vertebra or disc) and the label's index within it.
    int group = 0;
    int level = 0;
    CVVect4D position{0.0, 0.0, 0.0, 0.0};
    CString text;
    CString sopInstanceUID;
    CString seriesUID;
    CString studyUID;
    // The plane of the image the label was placed on.
    CVPlane plane;
};
