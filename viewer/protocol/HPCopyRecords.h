// The records of the protocol-copy dialog: user levels and users as the study list answers them,
// and protocols as the server lists them.
#pragma once

#include "base/CString.h"

struct _USER_LEVEL {
    CString Code;
    CString Name;
};

struct _USER_INFO {
    CString Key;
    CString ID;
    CString Name;
    // Looked up from the user's level code.
    CString LevelName;
    CString IC;
};

struct _HP_ITEM {
    int HPKey = 0;
    int MonitorCount = 0;
    int StationKey = 0;
    CString Name;
    CString Modality;
    CString BodyParts;
    CString Description;
    CString StudyDescription;
    CString UserType;
    CString RequestName;
};
