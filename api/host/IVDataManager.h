// What the imaging library asks of the viewer shell's data manager (viewer object 5012).
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CVDataSeriesInfo;
class CVDataStudyInfo;

namespace corbant {
constexpr int kViewerDataManager = 5012;
}

class IVDataManager {
public:
    virtual ~IVDataManager() = default;
    virtual CVDataStudyInfo* GetCurrentStudy() = 0;
    // The next data UID: a counter from 0 that restarts at 0 after 0xFFFFFFFE.
    virtual unsigned int GetNewDataUID() = 0;
    virtual CVDataStudyInfo* FindOpenedStudyByUID(CString studyUID) = 0;
    // A non-zero bookmark lists the study UID under the group id, zero removes it.
    virtual void SetStudyBookmark(CString groupID, CString studyUID, int bookmark) = 0;
    virtual BOOL IsStudyBookmarked(CString groupID, CString studyUID) = 0;
    virtual int IsRelatedExamHold() = 0;
    // Adds a new key-object series to the open study and tells the layout. Non-zero when
    // the manager took the series; otherwise the caller still owns it.
    virtual int AddKeyObjectSeries(CVDataStudyInfo* /*study*/, CVDataSeriesInfo* /*series*/) { return 0; }
    // What the loader asks: the current study's UID (empty without one) and a study by UID.
    virtual CString GetCurrentStudyUID() { return CString(); }
    virtual CVDataStudyInfo* FindStudyByUID(CString studyUID) { return FindOpenedStudyByUID(studyUID); }
};
