// Tells programs outside the viewer which patient and study the user reads: each trigger sends
// the study's identifiers to the main window (messages 1724 to 1726), and an opened study is
// also written as "voicelink.xml" for the site's peer-review and dictation program.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class CVDataStudyInfo;

class HALVEX_EXPORT CVExtCallBroker {
public:
    enum Event : unsigned {
        kOpenStudy = 1724,
        kOpenRelated = 1725,
        kChangePatient = 1726,
    };

    static void TriggerOpenStudy(CVDataStudyInfo* study) { TriggerWhen(kOpenStudy, study); }
    static void TriggerOpenRelated(CVDataStudyInfo* study) { TriggerWhen(kOpenRelated, study); }
    static void TriggerChangePatient(CVDataStudyInfo* study) { TriggerWhen(kChangePatient, study); }
    static void TriggerWhen(unsigned event, CVDataStudyInfo* study);

    // "," and " " become "^", then "^^" becomes "^" in one pass, then spaces go.
    static CString NormalizeName(CString name);

private:
    static void WriteDictationFile(const CVDataStudyInfo& study);
};
