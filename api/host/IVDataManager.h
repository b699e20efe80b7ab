// What the imaging library asks of the viewer shell's data manager (viewer object 5012).
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMNode.h"

class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CStringList;
class CVDataUnit;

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

    // The slots the viewer's own parts call. 2 is the handled result; a slot whose work is not
    // built yet answers 0.
    virtual int AddSeriesToStudy(CVDataStudyInfo* /*study*/, CVDataSeriesInfo* /*series*/) { return 0; }
    virtual int CreateSeries(CVDataStudyInfo* /*study*/, CString* /*paths*/, int /*count*/) { return 0; }
    virtual CString GetCurrentStudyUID() { return CString(); }
    // The loaded study with that UID (the first, compared exactly), or null.
    virtual CVDataStudyInfo* FindStudyByUID(CString studyUID) { return FindOpenedStudyByUID(studyUID); }
    virtual int RequestOpenRelatedExam(int /*index*/, int, CString /*studyUID*/, int, CVDataStudyInfo* /*base*/)
    {
        return 0;
    }
    virtual int CheckSaveStatus(int /*scope*/, CString& /*text*/) { return 0; }
    virtual int MeetsSaveStatus(int /*status*/) { return 0; }
    // Writes the changes of the exams of the scope back to the worklist side: 2 saved or
    // nothing to do, 0 nothing of the archive to save, -1 refused.
    virtual int SaveExam(int /*scope*/, int* /*keyImageStored*/) { return 0; }
    virtual CVDataUnit* CreateCaptureDataUnit(CVDataInstanceInfo* /*instance*/, int /*copy*/) { return nullptr; }
    virtual CVDataUnit* CreateDataUnit(CString /*studyUID*/, CString /*seriesUID*/, CString /*text*/, int, int)
    {
        return nullptr;
    }
    virtual int RemoveDataUnit(CVDataUnit* /*unit*/) { return 0; }
    // A loader notification document (root "loader"); 0.
    virtual int OnLoaderNotification(IXMLDOMNodePtr /*document*/) { return 0; }
    // Told of volume progress: kind (0 or 1), data-unit number, current, total.
    using ProgressCallback = void (*)(int kind, int unit, int current, int total);
    virtual void SetProgressCallback(ProgressCallback /*callback*/) {}
    virtual int GetModuleFlag() { return 0; }
    virtual int GetReservedFlag() { return 0; }
    virtual void SetModuleFlag(int /*flag*/) {}

    // Data units for a list of series keys and for one dimension of a study; null when none
    // can be made. The report of a study handed to the host.
    virtual CVDataUnit* CreateDataUnitForKeys(CString /*studyUID*/, CStringList* /*keys*/) { return nullptr; }
    virtual CVDataUnit* CreateDataUnitForDimension(CString /*studyUID*/, CString /*dimensionUID*/, CString /*first*/,
                                                   CString /*second*/, int /*number*/)
    {
        return nullptr;
    }
    virtual int OpenCurrentStudyReport(CString /*studyKey*/, int /*value*/) { return 0; }
};
