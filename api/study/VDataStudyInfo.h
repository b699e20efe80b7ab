// The record of one opened study: its patient and study texts, its series in four lists
// (image, non-image, structured report, ECG), its related exams, reading jobs and dimension
// records. A data object of the relation framework, used on the user-interface thread.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VSubject.h"
#include "api/study/DimensionInfo.h"
#include "api/study/IVData.h"
#include "api/study/JobSaveInfo.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <array>
#include <memory>
#include <vector>

class CDcmItem;
class CDcmObject;
class CLImage;
class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataSeriesInfo;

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

    // Building from worklist answers, DICOMDIR records and DICOM files.
    void RefreshStudyInfo(IXMLDOMNodePtr studyNode);
    // Fills only the fields still empty; 2.
    int ParseStudyDICOMDIRInfo(CDcmObject* record);
    // 2 when the element was taken (filed, split, combined, or merged into the series filed
    // under its UID), 0 when it was rejected.
    int CreateSeries(IXMLDOMNodePtr seriesNode, int openMode, int keyObject, int merge, int reserved);
    // 0 for a null series or a duplicate (the caller keeps it); ownership passes to the study otherwise.
    int AddSeries(CVDataSeriesInfo* series, int reserved);
    // 2 after splitting the multi-frame instances into series of their own, 0 without instances.
    int CreateMultiframeSplitSeries(IXMLDOMNodePtr seriesNode, int openMode);

    // Series lookups: the image, non-image, structured-report and ECG lists in this order.
    int GetSeriesCount() const { return static_cast<int>(m_imageSeries.size()); }
    int GetNumOfSeries() const { return GetSeriesCount(); }
    CVDataSeriesInfo* GetSeriesInfo(int index) const;
    CVDataSeriesInfo* GetSeriesInfoByIndex(int index) const { return GetSeriesInfo(index); }
    int GetNumOfNonImageSeries() const { return static_cast<int>(m_nonImageSeries.size()); }
    CVDataSeriesInfo* GetNonImageSeriesInfoByIndex(int index) const;
    int GetNumOfSRSeries() const { return static_cast<int>(m_srSeries.size()); }
    CVDataSeriesInfo* GetSRSeriesInfoByIndex(int index) const;
    int GetNumOfECGSeries() const { return static_cast<int>(m_ecgSeries.size()); }
    CVDataSeriesInfo* GetECGSeriesInfoByIndex(int index) const;
    CVDataSeriesInfo* GetSeriesInfo(CString uid, int useOriginalUID) const;
    CVDataSeriesInfo* GetSeriesInfo(CString seriesUID, CString sopInstanceUID) const;
    CVDataSeriesInfo* GetSeriesInfoByKey(CString key) const;
    // Position within the list that holds the series; -1 when none does.
    int GetSeriesIndex(CString uid, int useOriginalUID) const;
    // Ownership of the removed series passes to the caller.
    CVDataSeriesInfo* GetNRemoveAtSeriesInfo(int index);
    CVDataSeriesInfo* GetNRemoveAtSeriesInfo(CString uid, int useOriginalUID);
    int RemoveSeries(CVDataSeriesInfo* series);
    void DeleteSeries(CString uid);
    // 1 when no series has the UID, else -1 for an equal and 0 for a different instance count.
    int IsInSeriesList(CVDataSeriesInfo* series) const;
    CVDataInstanceInfo* GetInstanceInfo(CString seriesUID, CString sopInstanceUID) const;
    CVDataSeriesInfo* GetCombineSourceSeries(CString uid) const;
    int GetViewedFrameCount() const;
    void* GetSeriesThumbnail(int index, const _CALLERID& caller);
    void* ReleaseSeriesThumbnail(int index, const _CALLERID& caller);
    int CompleteSeriesLoading(CString uid, int useOriginalUID);
    CDcmObject* GetGSPS(int index) const;
    CVDataStudyInfo* GetRelatedExam(int index) const;
    // Marks the instance of that SOP instance UID (one of a single frame) or its frame
    // frameIndex as a key image (state 4), in the first image series that is no KO, SR or PR
    // series and holds it: 1, or 0 when nothing was marked.
    int SetAsKeyImage(CString sopInstanceUID, int frameIndex);
    // Appends a presentation state (not owned) and links it to the instances and frames it
    // references: 2, 0 for none.
    int AddGSPS(CDcmObject* gsps);
    // The same for the object the image store was decoded from.
    int AddGSPS(CLImage* image);
    // The same for a state read from this computer's kept states, which the study then owns.
    int AddKeptGSPS(std::unique_ptr<CDcmObject> gsps);
    // The study level of the saved viewing state under parent: 2, or 0 (nothing written) when
    // no image series has its presentation state updated.
    int WritePSInfo(IXMLDOMNodePtr parent);
    CVDataStudyInfo* GetCSRelatedExam(int index) const;
    int GetRelatedExamCount() const { return static_cast<int>(m_relatedExams.size()); }
    int GetCSRelatedExamCount() const { return static_cast<int>(m_csRelatedExams.size()); }
    int GetAllRelatedExamCount() const { return GetRelatedExamCount() + GetCSRelatedExamCount(); }
    // The related exams first, then the CS exams.
    CVDataStudyInfo* GetAllRelatedExam(int index) const;
    // Searches the related and then the CS-related exams; null when neither lists the UID.
    CVDataStudyInfo* GetRelatedExam(CString studyUID) const;
    CVDataSeriesInfo* GetRelatedSeriesInfo(CString uid, int useOriginalUID) const;
    // Files the exam newest first (while the data manager holds related exams, in the held
    // list), replacing one of the same UID; keepState passes the old one's selection and
    // bookmark on. 2 when filed (the study owns it then), 0 for a null exam or one with this
    // study's (non-empty) key, which the caller still owns.
    int AddRelatedExam(CVDataStudyInfo* exam, int keepState);
    // The same for an exam of another patient, kept with the exams of its CS code.
    int AddCSRelatedExam(CVDataStudyInfo* exam, int keepState);
    // The exam's place beside the main study ("N1" the nearest newer, "P1" the nearest prior;
    // "C1" the first exam of another patient), computed on the main study: the data manager's
    // current study, or the opened study of mainStudyUID. Empty when it has no such exam.
    static CString GetRelatedExamMark(CString studyUID);
    static CString GetRelatedExamMark(CString mainStudyUID, CString studyUID);
    static CString GetCSRelatedExamMark(CString studyUID);
    static CString GetCSRelatedExamMark(CString mainStudyUID, CString studyUID);

    void SetBookmark(int bookmark);
    int GetBookmark() const;
    int IsFromMainDB() const;
    CString GetRepresentModality() const;
    void CopyStringData(CVDataStudyInfo* target) const;
    CString GetDICOMSavePath() const;
    int RequestNetAgent(void*, void*) { return 2; }

    // Accessors.
    void IncrementRefrenceCount() { ++m_nRefCount; }
    void DecrementRefrenceCount() { --m_nRefCount; }
    int GetRefrenceCount() const { return m_nRefCount; }
    CString GetStudyGroupID() const { return m_strStudyGroupID; }
    void SetStudyGroupID(CString id) { m_strStudyGroupID = id; }
    CString GetCompName() const { return m_strCompName; }
    CString GetStudyComment() const { return m_strStudyComment; }
    int GetLocalBookmark() const { return m_nLocalBookmark; }
    CString GetDemoFolderKey() const { return m_strDemoFolderKey; }
    void SetDemoFolderKey(CString key) { m_strDemoFolderKey = key; }
    int GetOpenMode() const { return m_nOpenMode; }
    void SetOpenMode(int mode) { m_nOpenMode = mode; }
    int GetOpenType() const { return m_nOpenType; }
    CString GetPatientID() const { return m_strPatientID; }
    CString GetPatientName() const { return m_strPatientName; }
    CString GetReasonOfEXam() const { return m_strReasonOfExam; }
    CString GetPatientBirthDate() const { return m_strPatientBirthDate; }
    CString GetPatientAge() const { return m_strPatientAge; }
    CString GetStudyUID() const { return m_strStudyUID; }
    CString GetStudyDate() const { return m_strStudyDate; }
    CString GetPatientSex() const { return m_strPatientSex; }
    CString GetStudyDescription() const { return m_strStudyDescription; }
    CString GetModality() const { return m_strModality; }
    CString GetStudyKey() const { return m_strStudyKey; }
    CString GetStudyID() const { return m_strStudyID; }
    CString GetReferDoctor() const { return m_strReferDoctor; }
    CString GetBodyPart() const { return m_strBodyPart; }
    CString GetAccessionNo() const { return m_strAccessionNo; }
    CString GetAETitle() const { return m_strAETitle; }
    CString GetRequestName() const { return m_strRequestName; }
    CString GetReadDoctor() const { return m_strReadDoctor; }
    CString GetOrigianlPatientName() const { return m_strOriginalPatientName; }
    CString GetOrigianlPatientID() const { return m_strOriginalPatientID; }
    CString GetCountOfSeries() const { return m_strSeriesCount; }
    CString GetCountOfImage() const { return m_strImageCount; }
    CString GetSpecialty() const { return m_strSpecialty; }
    CString GetPerformDoc() const { return m_strPerformDoctor; }
    CString GetInstitution() const { return m_strInstitution; }
    CString GetOperator() const { return m_strOperator; }
    CString GetStudyStatus() const { return m_strStudyStatus; }
    void SetStudyStatus(CString status) { m_strStudyStatus = status; }
    // The status text for the status code, as the study list words it.
    void SetStudyStatus();
    int GetStudyStatusCode() const { return m_nStudyStatusCode; }
    void SetStudyStatus(int code) { m_nStudyStatusCode = code; }
    CString GetRequestDoctor() const { return m_strRequestDoctor; }
    CString GetDepartment() const { return m_strDepartment; }
    CString GetVerifyTime() const { return m_strVerifyTime; }
    void SetVerifyTime(CString time) { m_strVerifyTime = time; }
    CString GetPatientWeight() const { return m_strPatientWeight; }
    CString GetOtherPatientID() const { return m_strOtherPatientID; }
    unsigned int GetDataUID() const { return m_nDataUID; }
    int GetSelectedFlag() const { return m_nSelected; }
    void SetSelectedFlag(int flag) { m_nSelected = flag; }
    int IsHasSeriesInfo() const { return m_nHasSeries; }
    int ExistBurnXml() const { return m_nBurn; }
    int IsLumeq() const { return m_nLumeq; }
    int IsIgnoreTomoVerifiedOrientation() const { return m_nIgnoreTomoVerifiedOrientation; }
    int GetCurrent3DSeriesIndex() const { return m_nCurrent3DSeriesIndex; }
    void SetCurrent3DSeriesIndex(int index) { m_nCurrent3DSeriesIndex = index; }
    int GetNumOfDimension() const { return static_cast<int>(m_dimensionInfos.size()); }
    // Dimension organisations of the enhanced instances, filled while their frames are read.
    // Records that the instance uses the organisation (listed once); 2.
    int AddDimensionInfo(CString dimensionUID, CString sopInstanceUID);
    // pointers: backslash-separated decimal tags. Records the organisation's index pointers
    // once: 2, or 0 when they are recorded already or the index is outside the list.
    int SetDimensionIndexProperty(unsigned int index, CString pointers);
    // The pointers' attribute names, each followed by "/"; empty outside the list.
    CString GetDimensionIndexProperty(unsigned int index) const;
    // Empty outside the list.
    CString GetDimensionUID(unsigned int index) const;
    // The instances that use the organisation; null and 0 for an unknown one.
    const CString* GetDimensionRefArr(CString dimensionUID, int& count) const;
    // Adds the text to the key's distinct values; 2.
    int AddDimensionIndexValue(CString key, CString value);
    int GetNumOfDimensionIndexValue(CString key) const;
    // Empty for an unknown key or an index outside its values.
    CString GetDimensionIndexValue(CString key, int index) const;
    const std::vector<_DIMENSION_INFO>& GetDimensionInfos() const { return m_dimensionInfos; }
    void* GetWDataObject() const { return m_pWDataObject; }
    void SetWDataObject(void* object) { m_pWDataObject = object; }
    CString GetOtherPatientName() const { return m_strOtherPatientName; }
    CString GetOtherPatientIDIssuer() const { return m_strOtherPatientIDIssuer; }
    CString GetCSCode() const { return m_strCSCode; }
    void SetCSCode(CString code) { m_strCSCode = code; }
    CString GetCSName() const { return m_strCSName; }
    CString GetFolderName() const { return m_strFolderName; }
    CString GetExternalOpenType() const { return m_strExternalOpenType; }
    void SetExternalOpenType(CString type) { m_strExternalOpenType = type; }
    CString GetModifyDttm() const { return m_strModifyTime; }
    void SetModifyDttm(CString time) { m_strModifyTime = time; }
    int GetHSMStatus() const { return m_nHSMStatus; }
    void SetHSMStatus(int status) { m_nHSMStatus = status; }
    void SetScoutImage(CString sopInstanceUID, CString seriesUID);
    void GetScoutImage(CString& sopInstanceUID, CString& seriesUID) const;
    int GetDemoOrdinal() const { return m_nDemoOrdinal; }
    void SetDemoOrdinal(int ordinal) { m_nDemoOrdinal = ordinal; }
    int GetDemoOrdinalCount() const { return m_nDemoOrdinalCount; }
    void SetDemoOrdinalCount(int count) { m_nDemoOrdinalCount = count; }
    int CanApplyJob() const { return m_nJobFlag; }
    // Set once a saved job has laid the study out; a later switch to it opens the job again.
    int IsOpenedByJob() const { return m_nOpenedByJob; }
    void SetOpenedByJob(int flag) { m_nOpenedByJob = flag != 0 ? 1 : 0; }
    void SetCurrentJobKey(CString key) { m_strCurrentJobKey = key; }
    IXMLDOMNodePtr GetDimensionIndexRoot() const { return m_dimensionIndexRoot; }

protected:
    using SeriesList = std::vector<std::unique_ptr<CVDataSeriesInfo>>;
    using ExamList = std::vector<std::unique_ptr<CVDataStudyInfo>>;

    // The four lists in lookup order.
    std::array<const SeriesList*, 4> Lists() const
    {
        return {&m_imageSeries, &m_nonImageSeries, &m_srSeries, &m_ecgSeries};
    }
    void ReadStudyElements(const IXMLDOMNodePtr& studyNode, bool refresh);
    void FileNonImageSeries(std::unique_ptr<CVDataSeriesInfo> series);
    void FileImageSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode, int openMode,
                         int split, int combine);
    void SplitMultiFrameSeries(std::unique_ptr<CVDataSeriesInfo> series, const IXMLDOMNodePtr& seriesNode,
                               int openMode);
    // Takes the series when an image series of its description took it in.
    bool CombineByDescription(std::unique_ptr<CVDataSeriesInfo>& series);
    CVDataSeriesInfo* FindFiledSeries(const CString& uid) const;
    bool HasOwnKey(const CVDataStudyInfo* exam) const;
    // Puts the exam in the place of a filed one of the same UID; false when none is filed.
    static bool ReplaceFiled(ExamList& list, CVDataStudyInfo* exam, int keepState);
    // The attribute name of a tag in the DICOM dictionary; empty when unknown.
    static CString GetDimensionElementName(unsigned long tag);
    const _DIMENSION_INDEX_VALUE* FindDimensionIndexValue(const CString& key) const;

    int m_nRefCount = 0;
    CString m_strStudyGroupID;
    CString m_strCompName;
    CString m_strStudyComment;
    int m_nLocalBookmark = 0;
    CString m_strDemoFolderKey;
    int m_nOpenMode = 0;
    int m_nOpenType = 0;
    CString m_strPatientID;
    CString m_strPatientName;
    CString m_strReasonOfExam;
    CString m_strPatientBirthDate;
    CString m_strPatientAge;
    CString m_strStudyUID;
    CString m_strStudyDate;
    CString m_strPatientSex;
    CString m_strStudyDescription;
    CString m_strModality;
    CString m_strStudyKey;
    CString m_strStudyID;
    CString m_strReferDoctor;
    CString m_strBodyPart;
    CString m_strAccessionNo;
    CString m_strAETitle;
    CString m_strRequestName;
    CString m_strReadDoctor;
    CString m_strOriginalPatientName;
    CString m_strOriginalPatientID;
    CString m_strSeriesCount;
    CString m_strImageCount;
    CString m_strSpecialty;
    CString m_strPerformDoctor;
    CString m_strPatientWeight;
    CString m_strInstitution;
    CString m_strOperator;
    CString m_strStudyStatus;
    int m_nStudyStatusCode = -1;
    int m_nAddendumStatus = 0;
    CString m_strRequestDoctor;
    CString m_strDepartment;
    CString m_strVerifyTime;
    CString m_strOtherPatientID = L"OtherPatientID";
    SeriesList m_imageSeries;
    SeriesList m_nonImageSeries;
    SeriesList m_srSeries;
    SeriesList m_ecgSeries;
    SeriesList m_combinedSeries;  // combined into image series of their description; owned here
    std::vector<CDcmObject*> m_presentationStates;  // not owned
    std::vector<std::unique_ptr<CDcmObject>> m_keptStates;  // the kept ones of those, owned
    unsigned int m_nDataUID = 0;
    int m_nSelected = 0;
    int m_nHasSeries = 0;
    int m_nBurn = 0;
    int m_nLumeq = 0;
    int m_nIgnoreTomoVerifiedOrientation = 1;
    int m_nCurrent3DSeriesIndex = -1;
    ExamList m_relatedExams;  // newest first
    std::vector<_DIMENSION_INFO> m_dimensionInfos;
    std::vector<_DIMENSION_INDEX_VALUE> m_dimensionIndexValues;
    void* m_pWDataObject = nullptr;
    CString m_strOtherPatientName;
    CString m_strOtherPatientIDIssuer;
    CString m_strCSCode;
    CString m_strCSName;
    IXMLDOMNodePtr m_dimensionIndexRoot;  // root "D" of the dimension index document
    ExamList m_csRelatedExams;
    ExamList m_heldRelatedExams;
    CString m_strFolderName;
    CString m_strExternalOpenType;
    CString m_strModifyTime;
    int m_nHSMStatus = 0;
    CString m_strScoutSOPInstanceUID;
    CString m_strScoutSeriesUID;
    int m_nDemoOrdinal = 0;
    int m_nDemoOrdinalCount = 0;
    int m_nJobFlag = 0;
    int m_nOpenedByJob = 0;
    CString m_strCurrentJobKey;
    std::vector<_JOB_SAVE_INFO> m_allJobs;
    std::vector<_JOB_SAVE_INFO> m_myJobs;

public:
    // Reading jobs. Reads a "save_job" answer into all jobs and the user's jobs: 1 when the
    // answer has a job list (even an empty one), 0 when it has none. A job whose study key or
    // text would step out of its folder is skipped.
    int CreateJob(IXMLDOMNodePtr answer);
    // 1.
    int AddJobItem(CString key, CString user, CString info, CString volumeUser, CString volumePassword);
    int IsExistJobKey(CString key) const;
    // The job the site opens first (the profile's job open type).
    _JOB_SAVE_INFO GetFirstJob();
    // Towards the front of all jobs, from the first to the last; empty below two jobs.
    _JOB_SAVE_INFO GetNextJob();
    // Towards the end, from the last to the first; empty below two jobs.
    _JOB_SAVE_INFO GetPrevJob();
    // The job of the current key, else the last job; empty without jobs.
    _JOB_SAVE_INFO GetCurrentJob() const;
    // Hands the job (the first job for one without info) to the job loader under the program
    // folder that this program started, waiting a bounded time for its window: 1 when the
    // loader took it, 0 when it cannot be started, shows no window, does not answer in time
    // or answers 1 (failure).
    int DownloadJob(_JOB_SAVE_INFO job);
    // Where the current job's downloaded state lies; empty without one.
    CString GetLocalJobPath() const;
    const std::vector<_JOB_SAVE_INFO>& GetAllJobs() const { return m_allJobs; }
    const std::vector<_JOB_SAVE_INFO>& GetMyJobs() const { return m_myJobs; }
    // Whether a layout shows the study (0: not shown), and its state (3 and 4: the study's
    // files are reachable where they lie).
    int GetDisplayWord() const { return m_nDisplayWord; }
    void SetDisplayWord(int word) { m_nDisplayWord = word; }
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    // Sorts the frames of the organisation by its default order and names the grouping in the
    // two texts; 0 when nothing could be sorted.
    int SortDefaultDimension(CString dimensionUID, CString& groupPath, CString& innerPath);
    // The groups of the frames along fullPath (tags, each followed by "/") grouped by the
    // leading tags of groupPath, built once: their number, 0 when nothing could be sorted.
    int SortDimension(CString dimensionUID, CString fullPath, CString groupPath);
    // Appends the frames of group number group, in sort order.
    void GetFrameInfoInDimension(CString dimensionUID, CString fullPath, CString groupPath, int group,
                                 std::vector<CVDataFrameInfo*>* frames) const;
    // Appends the middle frame (position count / 2) of every group, in group order.
    void GetFrameInfoInDimensionForTN(CString dimensionUID, CString fullPath, CString groupPath,
                                      std::vector<CVDataFrameInfo*>* frames) const;
    // Compares two _FRAMEINFO_FOR_DIMENSION_SORT: lexicographic over the values, a shorter
    // list first, records without values last.
    static int OrderingByDimension(const void* first, const void* second);

protected:
    struct DimensionFrame {
        CVDataSeriesInfo* series;
        CVDataInstanceInfo* instance;
        CVDataFrameInfo* frame;
        int index;
    };
    // The series and instance of the previous "F" element, reused while they repeat.
    struct FrameLookup {
        CString seriesUID;
        CString sop;
        CVDataSeriesInfo* series = nullptr;
        CVDataInstanceInfo* instance = nullptr;
    };
    // Every frame of the organisation's instances in the image series, in reference order.
    std::vector<DimensionFrame> FramesOfDimension(const CString& dimensionUID) const;
    CVDataFrameInfo* FrameOfElement(IXMLDOMNodePtr element, FrameLookup& last) const;
    int BuildGSPSLink();
    int BuildGSPSLink(CDcmObject* gsps, int index);
    // 2 when the item has a Referenced Image Sequence, else 0.
    int RetrieveImageSequence(CDcmItem* item, int index);
    // frame: a frame key, -1 for the whole instance. 2 when a series took the link.
    int PutGSPSLink(const CString& sopInstanceUID, int index, int frame);
    // The study list's answer to request 1554 (split multi-frame series; link presentation
    // states only to series holding the instance); 0 when it does not answer.
    static int AskStudyList1554();

private:
    int m_nDisplayWord = 0;
    int m_nState = 0;
};

// Laterality code of a text: trailing blanks removed, "L" 0, "R" 1, "B" 2 (any case), else 255.
CORBANT_EXPORT int LateralityCodeFromText(CString text);
