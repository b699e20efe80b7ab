// The series numbers of the series the program adds to a study (captures, presentation states,
// key object selections), handed out from one place while the program runs: each writer asked
// the study for its largest number on its own, and the next new series of another writer, not
// yet among the study's series, took the same number again.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CVDataStudyInfo;

class CORBANT_EXPORT CVNewSeriesNumbers {
public:
    // The largest series number among the study's image, non-image, report and ECG series; 0
    // when none has one.
    static int LargestHeld(const CVDataStudyInfo& study);
    // The number the next new series of the study takes: above every number the study holds and
    // every number handed out for it before in this run.
    static int Take(const CVDataStudyInfo& study);
    // The same for the study of that UID, whose series hold numbers up to largestHeld.
    static int Take(const CString& studyUID, int largestHeld);
};
