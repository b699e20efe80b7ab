// The record of one opened study: its patient and study texts, its series in four lists
// (image, non-image, structured report, ECG), its related exams, reading jobs and dimension
// records. A data object of the relation framework, used on the user-interface thread.
#pragma once

#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"
#include "api/study/IVData.h"
#include "api/study/studyinfo/dimensions/VStudyDimensions.h"
#include "api/study/studyinfo/jobs/VStudyJobs.h"
#include "api/study/studyinfo/presentation/VStudyPresentationStates.h"
#include "api/study/studyinfo/record/VStudyRecord.h"
#include "api/study/studyinfo/related/VStudyRelatedExams.h"
#include "api/study/studyinfo/series/VStudySeries.h"
#include "api/study/studyinfo/viewstate/VStudyViewState.h"

struct _CALLERID;
class CDcmObject;
class CLImage;
class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataSeriesInfo;

// The facade of a study's record: the operations other objects call it by, each handed to the
// part under api/study/studyinfo/ that holds its data; the rest of a part's operations are
// reached through the part's accessor.
class CORBANT_EXPORT CVDataStudyInfo : public IVData, public CVSubject {
public:
    CVDataStudyInfo();
    // From the study element of a worklist answer (a null node keeps the defaults).
    CVDataStudyInfo(IXMLDOMNodePtr studyNode, int openType);
    CVDataStudyInfo(const CVDataStudyInfo&) = delete;
    CVDataStudyInfo& operator=(const CVDataStudyInfo&) = delete;
    ~CVDataStudyInfo() override;

    // The relation framework's slots.
    int ProcessRelation(unsigned int type, void* member) override;
    int CleanUp() override;
    int TransferData(const _CALLERID& caller, void* data, unsigned int length, int reserved, int value) override;
    CString GetType() override { return L"DATA_STUDY"; }

    // The parts.
    CVStudyRecord& Record() { return m_record; }
    const CVStudyRecord& Record() const { return m_record; }
    CVStudyViewState& ViewState() { return m_viewState; }
    const CVStudyViewState& ViewState() const { return m_viewState; }
    CVStudySeries& Series() { return m_series; }
    const CVStudySeries& Series() const { return m_series; }
    CVStudyRelatedExams& RelatedExams() { return m_relatedExams; }
    const CVStudyRelatedExams& RelatedExams() const { return m_relatedExams; }
    CVStudyJobs& Jobs() { return m_jobs; }
    const CVStudyJobs& Jobs() const { return m_jobs; }
    CVStudyDimensions& Dimensions() { return m_dimensions; }
    const CVStudyDimensions& Dimensions() const { return m_dimensions; }
    CVStudyPresentationStates& PresentationStates() { return m_presentationStates; }
    const CVStudyPresentationStates& PresentationStates() const { return m_presentationStates; }

    // Building from worklist answers, DICOMDIR records and DICOM files.
    void RefreshStudyInfo(IXMLDOMNodePtr studyNode);
    // Fills only the fields still empty; 2.
    int ParseStudyDICOMDIRInfo(CDcmObject* record) { return m_record.ParseStudyDICOMDIRInfo(record); }
    int CreateSeries(IXMLDOMNodePtr seriesNode, int openMode, int keyObject, int merge, int /*reserved*/)
    {
        return m_series.CreateSeries(seriesNode, openMode, keyObject, merge);
    }
    int AddSeries(CVDataSeriesInfo* series, int /*reserved*/) { return m_series.AddSeries(series); }
    int CreateMultiframeSplitSeries(IXMLDOMNodePtr seriesNode, int openMode)
    {
        return m_series.CreateMultiframeSplitSeries(seriesNode, openMode);
    }

    // Series lookups: the image, non-image, structured-report and ECG lists in this order.
    int GetSeriesCount() const { return m_series.GetSeriesCount(); }
    int GetNumOfSeries() const { return m_series.GetSeriesCount(); }
    CVDataSeriesInfo* GetSeriesInfo(int index) const { return m_series.GetSeriesInfo(index); }
    CVDataSeriesInfo* GetSeriesInfoByIndex(int index) const { return m_series.GetSeriesInfo(index); }
    int GetNumOfNonImageSeries() const { return m_series.GetNumOfNonImageSeries(); }
    CVDataSeriesInfo* GetNonImageSeriesInfoByIndex(int index) const
    {
        return m_series.GetNonImageSeriesInfoByIndex(index);
    }
    int GetNumOfSRSeries() const { return m_series.GetNumOfSRSeries(); }
    CVDataSeriesInfo* GetSRSeriesInfoByIndex(int index) const { return m_series.GetSRSeriesInfoByIndex(index); }
    int GetNumOfECGSeries() const { return m_series.GetNumOfECGSeries(); }
    CVDataSeriesInfo* GetECGSeriesInfoByIndex(int index) const { return m_series.GetECGSeriesInfoByIndex(index); }
    CVDataSeriesInfo* GetSeriesInfo(CString uid, int useOriginalUID) const
    {
        return m_series.GetSeriesInfo(uid, useOriginalUID);
    }
    CVDataSeriesInfo* GetSeriesInfo(CString seriesUID, CString sopInstanceUID) const
    {
        return m_series.GetSeriesInfo(seriesUID, sopInstanceUID);
    }
    CVDataSeriesInfo* GetSeriesInfoByKey(CString key) const { return m_series.GetSeriesInfoByKey(key); }
    int GetSeriesIndex(CString uid, int useOriginalUID) const { return m_series.GetSeriesIndex(uid, useOriginalUID); }
    CVDataSeriesInfo* GetNRemoveAtSeriesInfo(int index) { return m_series.GetNRemoveAtSeriesInfo(index); }
    CVDataSeriesInfo* GetNRemoveAtSeriesInfo(CString uid, int useOriginalUID)
    {
        return m_series.GetNRemoveAtSeriesInfo(uid, useOriginalUID);
    }
    int RemoveSeries(CVDataSeriesInfo* series) { return m_series.RemoveSeries(series); }
    void DeleteSeries(CString uid) { m_series.DeleteSeries(uid); }
    int IsInSeriesList(CVDataSeriesInfo* series) const { return m_series.IsInSeriesList(series); }
    CVDataInstanceInfo* GetInstanceInfo(CString seriesUID, CString sopInstanceUID) const
    {
        return m_series.GetInstanceInfo(seriesUID, sopInstanceUID);
    }
    CVDataSeriesInfo* GetCombineSourceSeries(CString uid) const { return m_series.GetCombineSourceSeries(uid); }
    int GetViewedFrameCount() const { return m_series.GetViewedFrameCount(); }
    void* GetSeriesThumbnail(int index, const _CALLERID& caller) { return m_series.GetSeriesThumbnail(index, caller); }
    void* ReleaseSeriesThumbnail(int index, const _CALLERID& caller)
    {
        return m_series.ReleaseSeriesThumbnail(index, caller);
    }
    int CompleteSeriesLoading(CString uid, int useOriginalUID)
    {
        return m_series.CompleteSeriesLoading(uid, useOriginalUID);
    }
    int SetAsKeyImage(CString sopInstanceUID, int frameIndex)
    {
        return m_series.SetAsKeyImage(sopInstanceUID, frameIndex);
    }

    // Presentation states and the saved viewing state.
    CDcmObject* GetGSPS(int index) const { return m_presentationStates.GetGSPS(index); }
    int AddGSPS(CDcmObject* gsps) { return m_presentationStates.AddGSPS(gsps); }
    int AddGSPS(CLImage* image) { return m_presentationStates.AddGSPS(image); }
    int WritePSInfo(IXMLDOMNodePtr parent) { return m_presentationStates.WritePSInfo(parent); }

    // Related exams.
    CVDataStudyInfo* GetRelatedExam(int index) const { return m_relatedExams.GetRelatedExam(index); }
    CVDataStudyInfo* GetCSRelatedExam(int index) const { return m_relatedExams.GetCSRelatedExam(index); }
    int GetRelatedExamCount() const { return m_relatedExams.GetRelatedExamCount(); }
    int GetCSRelatedExamCount() const { return m_relatedExams.GetCSRelatedExamCount(); }
    int GetAllRelatedExamCount() const { return m_relatedExams.GetAllRelatedExamCount(); }
    // The related exams first, then the CS exams.
    CVDataStudyInfo* GetAllRelatedExam(int index) const { return m_relatedExams.GetAllRelatedExam(index); }
    // Searches the related and then the CS-related exams; null when neither lists the UID.
    CVDataStudyInfo* GetRelatedExam(CString studyUID) const { return m_relatedExams.GetRelatedExam(studyUID); }
    CVDataSeriesInfo* GetRelatedSeriesInfo(CString uid, int useOriginalUID) const
    {
        return m_relatedExams.GetRelatedSeriesInfo(uid, useOriginalUID);
    }
    int AddRelatedExam(CVDataStudyInfo* exam, int keepState) { return m_relatedExams.AddRelatedExam(exam, keepState); }
    int AddCSRelatedExam(CVDataStudyInfo* exam, int keepState)
    {
        return m_relatedExams.AddCSRelatedExam(exam, keepState);
    }
    static CString GetRelatedExamMark(CString studyUID) { return CVStudyRelatedExams::GetRelatedExamMark(studyUID); }
    static CString GetRelatedExamMark(CString mainStudyUID, CString studyUID)
    {
        return CVStudyRelatedExams::GetRelatedExamMark(mainStudyUID, studyUID);
    }
    static CString GetCSRelatedExamMark(CString studyUID)
    {
        return CVStudyRelatedExams::GetCSRelatedExamMark(studyUID);
    }
    static CString GetCSRelatedExamMark(CString mainStudyUID, CString studyUID)
    {
        return CVStudyRelatedExams::GetCSRelatedExamMark(mainStudyUID, studyUID);
    }

    // Reading jobs.
    int CreateJob(IXMLDOMNodePtr answer) { return m_jobs.CreateJob(answer); }
    int AddJobItem(CString key, CString user, CString info, CString volumeUser, CString volumePassword)
    {
        return m_jobs.AddJobItem(key, user, info, volumeUser, volumePassword);
    }
    int IsExistJobKey(CString key) const { return m_jobs.IsExistJobKey(key); }
    _JOB_SAVE_INFO GetFirstJob() { return m_jobs.GetFirstJob(); }
    _JOB_SAVE_INFO GetNextJob() { return m_jobs.GetNextJob(); }
    _JOB_SAVE_INFO GetPrevJob() { return m_jobs.GetPrevJob(); }
    _JOB_SAVE_INFO GetCurrentJob() const { return m_jobs.GetCurrentJob(); }
    int DownloadJob(_JOB_SAVE_INFO job) { return m_jobs.DownloadJob(job); }
    CString GetLocalJobPath() const { return m_jobs.GetLocalJobPath(); }

    // Dimension organisations of the enhanced instances, filled while their frames are read.
    int GetNumOfDimension() const { return m_dimensions.GetNumOfDimension(); }
    int AddDimensionInfo(CString dimensionUID, CString sopInstanceUID)
    {
        return m_dimensions.AddDimensionInfo(dimensionUID, sopInstanceUID);
    }
    int SetDimensionIndexProperty(unsigned int index, CString pointers)
    {
        return m_dimensions.SetDimensionIndexProperty(index, pointers);
    }
    CString GetDimensionIndexProperty(unsigned int index) const
    {
        return m_dimensions.GetDimensionIndexProperty(index);
    }
    CString GetDimensionUID(unsigned int index) const { return m_dimensions.GetDimensionUID(index); }
    const CString* GetDimensionRefArr(CString dimensionUID, int& count) const
    {
        return m_dimensions.GetDimensionRefArr(dimensionUID, count);
    }
    int AddDimensionIndexValue(CString key, CString value) { return m_dimensions.AddDimensionIndexValue(key, value); }
    int GetNumOfDimensionIndexValue(CString key) const { return m_dimensions.GetNumOfDimensionIndexValue(key); }
    CString GetDimensionIndexValue(CString key, int index) const
    {
        return m_dimensions.GetDimensionIndexValue(key, index);
    }
    int SortDefaultDimension(CString dimensionUID, CString& groupPath, CString& innerPath)
    {
        return m_dimensions.SortDefaultDimension(dimensionUID, groupPath, innerPath);
    }
    int SortDimension(CString dimensionUID, CString fullPath, CString groupPath)
    {
        return m_dimensions.SortDimension(dimensionUID, fullPath, groupPath);
    }
    void GetFrameInfoInDimension(CString dimensionUID, CString fullPath, CString groupPath, int group,
                                 std::vector<CVDataFrameInfo*>* frames) const
    {
        m_dimensions.GetFrameInfoInDimension(dimensionUID, fullPath, groupPath, group, frames);
    }
    void GetFrameInfoInDimensionForTN(CString dimensionUID, CString fullPath, CString groupPath,
                                      std::vector<CVDataFrameInfo*>* frames) const
    {
        m_dimensions.GetFrameInfoInDimensionForTN(dimensionUID, fullPath, groupPath, frames);
    }
    static int OrderingByDimension(const void* first, const void* second)
    {
        return CVStudyDimensions::OrderingByDimension(first, second);
    }

    // The study's texts and state that most callers read.
    void SetBookmark(int bookmark) { m_viewState.SetBookmark(bookmark); }
    int GetBookmark() const { return m_viewState.GetBookmark(); }
    int IsFromMainDB() const { return m_record.IsFromMainDB(); }
    CString GetRepresentModality() const { return m_record.GetRepresentModality(); }
    // The group id, comp name, comment, demo folder key and every patient and study text.
    void CopyStringData(CVDataStudyInfo* target) const;
    CString GetDICOMSavePath() const;
    int RequestNetAgent(void*, void*) { return 2; }
    // The status text for the status code, as the study list words it.
    void SetStudyStatus() { m_record.SetStudyStatus(); }
    CString GetStudyUID() const { return m_record.GetStudyUID(); }
    CString GetStudyKey() const { return m_record.GetStudyKey(); }
    CString GetPatientID() const { return m_record.GetPatientID(); }
    CString GetPatientName() const { return m_record.GetPatientName(); }
    CString GetStudyDate() const { return m_record.GetStudyDate(); }
    CString GetStudyDescription() const { return m_record.GetStudyDescription(); }
    CString GetModality() const { return m_record.GetModality(); }
    CString GetVerifyTime() const { return m_record.GetVerifyTime(); }
    int GetOpenType() const { return m_record.GetOpenType(); }
    int ExistBurnXml() const { return m_record.ExistBurnXml(); }
    int IsLumeq() const { return m_record.IsLumeq(); }
    void* GetWDataObject() const { return m_record.GetWDataObject(); }
    unsigned int GetDataUID() const { return m_viewState.GetDataUID(); }
    int GetSelectedFlag() const { return m_viewState.GetSelectedFlag(); }
    void SetSelectedFlag(int flag) { m_viewState.SetSelectedFlag(flag); }
    int GetState() const { return m_viewState.GetState(); }
    void SetState(int state) { m_viewState.SetState(state); }

private:
    // A series rebuilds its sequences only at its study's request: once a series was combined
    // into it.
    friend class CVStudySeries;
    static void ReflashSequenceData(CVDataSeriesInfo* series);

    // The parts go in the reverse order: the series first, while the presentation states and
    // the texts they may still reach stand, then the related exams, the dimension records, the
    // jobs and presentation states, the texts last.
    CVStudyRecord m_record;
    CVStudyViewState m_viewState;
    CVStudyPresentationStates m_presentationStates;
    CVStudyJobs m_jobs;
    CVStudyDimensions m_dimensions;
    CVStudyRelatedExams m_relatedExams;
    CVStudySeries m_series;
};

// Laterality code of a text: trailing blanks removed, "L" 0, "R" 1, "B" 2 (any case), else 255.
CORBANT_EXPORT int LateralityCodeFromText(CString text);
