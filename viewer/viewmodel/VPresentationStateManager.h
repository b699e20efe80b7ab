// The presentation-state manager (viewer object 5021); it holds nothing until the view-model
// work lands.
#pragma once

#include "base/CString.h"
#include "base/CodePage.h"
#include "viewer/module/StandInJournal.h"

class CVPresentationStateManager {
public:
    // The presentations of opened studies: until the view-model work lands none is held, and
    // each call is noted with its study.
    void NewStudyPresentation(CString studyUID) { Note("NewStudyPresentation", studyUID); }
    int HasPresentation(CString studyUID)
    {
        Note("HasPresentation", studyUID);
        return 0;
    }
    void RemovePresentation(CString studyKey) { Note("RemovePresentation", studyKey); }
    void ClearStudyPresentations(CString studyKey) { Note("ClearStudyPresentations", studyKey); }

private:
    static void Note(const char* call, const CString& key)
    {
        NoteStandInCall(std::string("CVPresentationStateManager::") + call + " " + base::ToNarrow(key.str(), CP_UTF8));
    }
};
