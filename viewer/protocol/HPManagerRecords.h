// The hanging-protocol manager's records of the server's protocol list and of its aliases.
#pragma once

#include "base/CString.h"
#include "base/StringArray.h"

// One protocol as the server lists it for the current user.
struct _HPRESPONSEINFO {
    int HPKey = -1;
    int UserKey = -1;
    // 1 site, 3 single user.
    int GroupKey = -1;
    int MonitorCount = -1;
    int Priority = -1;
    int StationKey = -1;
    CString Modality;
    CString BodyParts;
    CString Name;
    CString Description;
    CString StudyDescription;
    CString UpdateTime;
    CString RequestName;
    // "MANUFACTURER", "SITE", "USER_GROUP" or "SINGLE_USER".
    CString UserType;
    // The protocol's screen layout (1106), copied in once its XML is read.
    CString ScreenLayout;
    int Loaded = 0;
};

// One alias: the modalities it applies to, its type ("S_DESC", "S_REQ", "S_BODY", "E_DESC")
// and the conditions it stands for.
struct _HPALIASINFO {
    CStringArray Modalities;
    CString Type;
    CStringArray Descriptions;
};
