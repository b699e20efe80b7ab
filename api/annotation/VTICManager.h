// The time-intensity manager (viewer object 5030); its curves wait for their own work.
#pragma once

#include "base/CString.h"
#include "viewer/module/StandInJournal.h"

class CVTICManager {
public:
    int RemoveStudy(CString studyKey)
    {
        NoteStandInCall("CVTICManager::RemoveStudy");
        return 1;
    }
};
