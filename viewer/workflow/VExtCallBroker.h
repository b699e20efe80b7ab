// The triggers of the configured outside applications for opened studies; until the workflow
// work lands each trigger is noted and fires nothing.
#pragma once

#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "api/framework/StandInJournal.h"

class CVExtCallBroker {
public:
    static void TriggerOpenStudy(CVDataStudyInfo* study) { Note("TriggerOpenStudy", study); }
    static void TriggerOpenRelated(CVDataStudyInfo* study) { Note("TriggerOpenRelated", study); }
    static void TriggerChangePatient(CVDataStudyInfo* study) { Note("TriggerChangePatient", study); }

private:
    static void Note(const char* trigger, const CVDataStudyInfo* study)
    {
        NoteStandInCall(std::string("CVExtCallBroker::") + trigger + " " +
                        (study != nullptr ? base::ToNarrow(study->GetStudyUID().str(), CP_UTF8) : std::string("-")));
    }
};
