// The volume measure manager (viewer object 5027); its measurements wait for their own work.
#pragma once

#include "base/CString.h"
#include "viewer/module/StandInJournal.h"

class CVVolumeMeasureManager {
public:
    int Initialize()
    {
        NoteStandInCall("CVVolumeMeasureManager::Initialize");
        return 1;
    }
    int RemoveStudy(CString studyKey)
    {
        NoteStandInCall("CVVolumeMeasureManager::RemoveStudy");
        return 1;
    }
};
