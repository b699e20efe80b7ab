// What a performed procedure step records, as the report-verification request reads it.
// Codes texts are entries "value:scheme:meaning" joined by "|"; date-times are 14 digits,
// YYYYMMDDHHMMSS.
#pragma once

#include "base/CString.h"

struct GPPPSStepRecord {
    CString referencedSOPClassUID; // of every output reference
    CString humanPerformerCodes;
    CString performedProcedureStepID;
    CString stationNameCodes;
    CString stationClassCodes;
    CString stationGeographicLocationCodes;
    CString processingApplicationCodes;
    CString startDateTime;
    CString status;
    CString description;
    CString comments;
    CString performedWorkitemCodes;
    CString endDateTime;
};
