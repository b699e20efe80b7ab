// The volume measure manager (viewer object 5027); its measurements wait for their own work.
#pragma once

#include "base/CString.h"
#include "api/framework/StandInJournal.h"

class CVVolumeMeasureManager {
public:
    int Initialize()
    {
        NoteStandInCall("CVVolumeMeasureManager::Initialize");
        return 1;
    }
    // The volume measurements of an image as annotation text; none is kept yet, so the text
    // is empty and the answer 0.
    int ConvertAnnotation2CLOBData(CString& text, const CString& instanceKey, const CString& studyKey)
    {
        text.Empty();
        return 0;
    }
    int RemoveStudy(CString studyKey)
    {
        NoteStandInCall("CVVolumeMeasureManager::RemoveStudy");
        return 1;
    }
};
