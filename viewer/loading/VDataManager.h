// The viewer's registry of studies (viewer object 5012): the loaded study records, the opened
// exams in opening order, the study groups, the start and stop of background loading and the
// dispatch of the loader's notifications.
#pragma once

#include "api/host/IVDataManager.h"
#include "base/StringList.h"
#include "viewer/loading/VDataUnitList.h"
#include "viewer/loading/VLoadingLock.h"
#include "viewer/module/HalvexExport.h"

#include <map>
#include <memory>
#include <vector>

class CVExamCloseReport;
class CVPresentationStateAgent;
class IVStoreHandles;
struct _CALLERID;
struct _WORKLIST_MSG;

namespace corbant {
// Module message of the opened-study list to the study-list module.
constexpr int kMsgOpenedStudyList = 1308;
} // namespace corbant

class HALVEX_EXPORT CVDataManager : public IVDataManager {
public:
    CVDataManager();
    ~CVDataManager() override;
    CVDataManager(const CVDataManager&) = delete;
    CVDataManager& operator=(const CVDataManager&) = delete;

    // The library's one data manager.
    static CVDataManager& Instance();

    // The interface.
    CVDataStudyInfo* GetCurrentStudy() override;
    unsigned int GetNewDataUID() override;
    CVDataStudyInfo* FindOpenedStudyByUID(CString studyUID) override { return FindLoaded(studyUID); }
    CVDataStudyInfo* FindStudyByUID(CString studyUID) override { return FindLoaded(studyUID); }
    void SetStudyBookmark(CString groupID, CString studyUID, int add) override
    {
        SetStudyGroupMember(groupID, studyUID, add);
    }
    BOOL IsStudyBookmarked(CString groupID, CString studyUID) override { return IsStudyGroupMember(groupID, studyUID); }
    int IsRelatedExamHold() override { return m_nRelatedExamHold; }
    CString GetCurrentStudyUID() override { return m_strCurrentStudyUID; }
    int OnLoaderNotification(IXMLDOMNodePtr document) override;
    void SetProgressCallback(ProgressCallback callback) override { m_progressCallback = callback; }
    int GetModuleFlag() override { return m_nModuleFlag; }
    int GetReservedFlag() override { return m_nReservedFlag; }
    void SetModuleFlag(int flag) override { m_nModuleFlag = flag; }
    // Whether the exams of the scope (0 the current, 1 all opened, 2 the current patient's)
    // meet the site's save status: 2 all, 1 some (the text counts them), 0 none or unknown.
    int CheckSaveStatus(int scope, CString& text) override;
    int MeetsSaveStatus(int status) override;
    // Writes what the user changed in the exams of the scope (0 the current base study, 1 every
    // opened study of the main database, 2 those of the current patient) back to the worklist
    // side: the changed presentation states, a key object selection document of the key images,
    // or a state change for an unchanged study. 2 saved or nothing to do (also when the user
    // stopped at a question), 0 without a current study of the archive (or, for scope 0, a
    // failed state change), -1 after a refused save. *keyImageStored becomes 1 when a key-image
    // document was stored.
    int SaveExam(int scope, int* keyImageStored) override;
    int SaveExam(int scope) { return SaveExam(scope, nullptr); }
    // The study's change flags, each set from the first record that reports it: key images
    // (an image of a series other than a key-object series in state 1 or 5), windowing,
    // calibration, image order, annotations and shutters, rotation and flip, inversion. 2, or
    // -1 for no study.
    int FindUpdatedItems(CVDataStudyInfo* study, int* keyImages, int* windowing, int* calibration, int* ordinal,
                         int* annotation, int* rotateFlip, int* inverse);
    // Sets the six change flags of every series, instance and frame of the study; 2, or -1.
    int SetUpdatedFlags(CVDataStudyInfo* study, int windowing, int calibration, int ordinal, int annotation,
                        int rotateFlip, int inverse);
    // The study's key images published as a key object selection document: 2 when it was
    // stored and added to the study, 0 without a study or a key image, 255 when it could not
    // be stored (nothing is left on disc then). Annotated images become key images when the
    // site's option 12042 says so.
    int SaveKeyObjectSelection(CVDataStudyInfo* study, CString title, CString subTitle, CString description);
    int OpenCurrentStudyReport(CString key, int number) override;

    void SetRelatedExamHold(int hold) { m_nRelatedExamHold = hold; }
    void SetCurrentStudyUID(CString uid) { m_strCurrentStudyUID = uid; }
    CString GetDisplayedStudyUID() const { return m_strDisplayedStudyUID; }
    void SetDisplayedStudyUID(CString uid) { m_strDisplayedStudyUID = uid; }
    CString GetDisplayedSeriesUID() const { return m_strDisplayedSeriesUID; }
    void SetDisplayedSeriesUID(CString uid) { m_strDisplayedSeriesUID = uid; }
    CString GetPendingStudyUID() const { return m_strPendingStudyUID; }
    void SetPendingStudyUID(CString uid) { m_strPendingStudyUID = uid; }

    // Lookups: null or empty for anything not listed.
    CVDataStudyInfo* FindLoaded(CString studyUID) const;
    CVDataStudyInfo* FindStudyByKey(CString studyKey) const;
    // The opened study with that key (its study instance UID).
    CVDataStudyInfo* GetStudyInfoByKey(CString studyKey) const;
    // An opened study, or a loaded related exam that an opened study has bookmarked.
    CVDataStudyInfo* FindShownExam(CString studyUID) const;
    CVDataStudyInfo* GetOpenedStudyInfo(int index) const;
    CString GetStudyKeyAt(int index) const;
    CString GetOpenedStudyKey(int index) const;
    int GetOpenedStudyCount() const { return static_cast<int>(m_openedKeys.size()); }
    int GetLoadedStudyCount() const { return static_cast<int>(m_loadedStudies.size()); }
    CVDataStudyInfo* GetLoadedStudy(int index) const;
    int IsKeyInList(CString uid) const;
    CString GetNextOpenedStudyKey(CString uid) const;
    CString GetPrevOpenedStudyKey(CString uid) const;
    // The names the exam steps use: the key after or before the given one in the ordered
    // list, the one on the other side at an end.
    CString GetNextRelatedStudyKey(CString uid) const { return GetNextOpenedStudyKey(uid); }
    CString GetPrevRelatedStudyKey(CString uid) const { return GetPrevOpenedStudyKey(uid); }
    // The loaded study of the current study UID, or null.
    CVDataStudyInfo* GetCurrentStudyInfo() { return GetCurrentStudy(); }
    void AddUniqueStudyKey(CString uid);
    void ClearOpenHistory() { m_openHistory.clear(); }

    // Registration of opened and loaded studies.
    void RegisterOpenedStudy(CString uid);
    // Takes the record: one it does not store (a loaded record of the UID has series) is freed
    // here, unless it is that loaded record itself. Returns 2.
    int AddLoadedStudy(CVDataStudyInfo* study);
    // As AddLoadedStudy; the stored record, or null when the record was freed.
    CVDataStudyInfo* StoreLoadedStudy(std::unique_ptr<CVDataStudyInfo> study);
    bool IsLoadedStudy(const CVDataStudyInfo* study) const;
    int MarkLoadedStudy(CString uid);
    void SetStudyGroupMember(CString groupID, CString uid, int add);
    bool IsStudyGroupMember(CString groupID, CString uid) const;
    int GetStudyGroupCount() const { return static_cast<int>(m_studyGroups.size()); }

    // The worklist side's owner of the opened studies and the report of them to it.
    void SetOwner(void* owner);
    void* GetOwner() const { return m_pOwner; }
    int SendOpenedStudyList();

    void ReleaseAll();

    // Opens the related exam at that position of the current study; -1 when it cannot.
    int OpenRelatedExamByIndex(int index, int, CString studyUID, int, int);
    // The related exam of the base study (null: the current one) by index, or by UID when
    // one is given, asked of the worklist side: 2 when a study was loaded, 0 when there was
    // nothing to do, -1 when it was not found, refused or nothing was answered.
    int RequestOpenRelatedExam(int index, int, CString studyUID, int, CVDataStudyInfo* base) override;
    // The same, as the simple view asks it: the study (null: the current one) comes second.
    int LoadRelatedExam(int index, CVDataStudyInfo* study, CString studyUID, int, int)
    {
        return RequestOpenRelatedExam(index, 0, studyUID, 0, study);
    }

    // Loading control: the pair brackets a change of the loaded studies and holds the lock
    // between them.
    int StartLoading(int restart);
    int StopLoading(int restart);
    int CancelOrdersAndLock(void* object);
    int GetLoadState() const { return m_nLoadState; }
    int IsLoading() const { return m_nLoading; }
    int IsStopped() const { return m_nStopped; }
    CVLoadingLock& GetLock() { return m_lock; }
    unsigned int GetLastVolumeUnit() const { return m_nLastVolumeUnit; }

    // Sets the next number of the data-unit counter (tests of the wrap).
    void SetNextDataUnitID(unsigned int next) { m_nNextDataUnitID = next; }
    // The table through which notification handles become stores and volumes; not owned.
    void SetStoreHandles(IVStoreHandles* handles) { m_pStoreHandles = handles; }

private:
    struct InstanceNotice;
    int DispatchNotification(IXMLDOMNodePtr document, const CString& type);
    int InstanceNotificationHandler(IXMLDOMNodePtr document, bool failed);
    void DeliverInstanceNotice(const InstanceNotice& notice);
    int OnSeriesComplete(IXMLDOMNodePtr document);
    int OnVolumeNotification(IXMLDOMNodePtr document, const CString& type);
    int OnVolumeError(IXMLDOMNodePtr document);
    int OnVolumeProgress(IXMLDOMNodePtr document, int kind);
    void DeleteAllRecords();

    void* m_pOwner = nullptr;
    std::vector<std::unique_ptr<CVDataStudyInfo>> m_loadedStudies;
    std::vector<CString> m_openedKeys;
    std::vector<CString> m_openHistory;
    CString m_strPendingStudyUID;
    CString m_strDisplayedStudyUID;
    CString m_strCurrentStudyUID;
    CString m_strDisplayedSeriesUID;
    unsigned int m_nNextDataUnitID = 0;
    CVLoadingLock m_lock;
    int m_nLoadState = 0;
    unsigned int m_nLastVolumeUnit = 0;
    std::map<CString, std::vector<CString>> m_studyGroups;
    int m_nModuleFlag = 0;
    int m_nReservedFlag = 0;
    int m_nLoading = 0;
    int m_nStopped = 0;
    ProgressCallback m_progressCallback = nullptr;
    int m_nRelatedExamHold = 0;
    IVStoreHandles* m_pStoreHandles = nullptr;

public:
    // Open answers: the worklist side's study, series and instance descriptions made into
    // records. A null record reads as an empty answer. The out lists get the study records
    // made from the answer; they stay the manager's.
    int AddStudiesFromResponse(_WORKLIST_MSG* record);
    int AddDemoStudiesFromResponse(_WORKLIST_MSG* record);
    int OpenLocalFolderCases(_WORKLIST_MSG* record, std::vector<CVDataStudyInfo*>* out);
    int AddRelatedStudyFromNode(IXMLDOMNodePtr studyNode, CVDataStudyInfo* base);
    int AddRelatedExamsFromNode(IXMLDOMNodePtr responseNode, CVDataStudyInfo* study);
    int CreateSeriesFromNode(IXMLDOMNodePtr studyNode, CVDataStudyInfo* study);
    int GetMaxSeriesNumber(CVDataStudyInfo* study);
    // 1 when the answer was loaded, 0 when nothing was.
    int AddExam(_WORKLIST_MSG* record, std::vector<CVDataStudyInfo*>* out, int notify);
    // The open type of a new study record from its element's ver and component attributes.
    static int OpenTypeOf(IXMLDOMNodePtr studyNode);
    // Where a case without key is written for diagnosis (a private folder of the user's log
    // folder unless set); the file never holds the answer's volumes or logins.
    void SetCaseErrorFolder(CString folder) { m_strCaseErrorFolder = folder; }
    CString GetCaseErrorFolder() const;

    // The answered studies placed beside the opened exams (a related exam of the current
    // study opened, another patient's opened study made current): 2, or -1 when the answer
    // is for new exams.
    int OpenStudyFromXML(_WORKLIST_MSG* record, std::vector<CVDataStudyInfo*>* out, int open);
    // Reads the headers of the study's presentation-state instances into it: 1.
    int LoadPresentationStates(CVDataStudyInfo* study);
    // Closing: the exam's record and the related studies listed with it leave memory and
    // the worklist side gets exam_close (always for SendExamClose, with notify for
    // RemoveExam). 1.
    int SendExamClose(CString studyUID);
    int RemoveExam(CString studyUID, int notify);
    int RemoveAllExam(int notify);
    // Every opened study of the study's group closes as SendExamClose closes it, the study
    // last. 1.
    int CloseExamsOfGroup(CString studyUID, int notify);
    // The study and its related exams leave memory without a report to the worklist side. 1.
    int RemovePatient(CString studyUID);
    // Reports the study's close with exam_close (with notify) and takes it out of the
    // opened exams; its record stays loaded. 1.
    int ReportStudyClosed(CString studyUID, int notify);
    // The opened study of that UID becomes the current and, with makeCurrent, the displayed
    // study: 1, 2 for a demo-folder study with its series, 0 when nothing changed.
    int ChangeOpenedStudy(CString studyUID, int makeCurrent = 1);
    // After a change of the current study: a new presentation for the previous study and the
    // current one shown again, with loading stopped meanwhile.
    void ShowChangedCurrentStudy(CString previousUID);
    // Data units: made for a loaded study (null when none has the UID) and owned until
    // released; a release of a unit the manager does not hold deletes nothing and answers 0.
    CVDataUnit* CreateDataUnit(CString studyUID, CString seriesUID, CString sequenceUID, int mode,
                               int parameter) override;
    int RemoveDataUnit(CVDataUnit* unit) override;
    int ReleaseDataUnit(CVDataUnit* unit) { return RemoveDataUnit(unit); }
    // Units rebuilt from a saved screen's record (the agent stands at the unit's elements) and
    // from a saved layout's DataUnit element; null for a study that is not loaded.
    CVDataUnit* CreateDataUnitFromPS(CString studyUID, CString seriesUID, CVPresentationStateAgent* agent);
    CVDataUnit* CreateDataUnitFromXML(CString studyUID, CString seriesUID, CString sequenceUID, IXMLDOMNodePtr node);
    CVDataStudyInfo* GetStudyInfoByUID(CString studyUID) { return FindLoaded(studyUID); }
    // A unit of the listed series' instances, in list order, numbered and owned like the
    // others; null when the study is not loaded or holds none of the series.
    CVDataUnit* CreateCombinedDataUnit(CString studyUID, const std::vector<CString>& seriesUIDs);
    // A unit of one group of a dimension's frames in index order, the frames sorted along
    // first + second and grouped by first; owned only when registered. Null when the study
    // is not loaded, the sort finds no such dimension or the group has no frames.
    CVDataUnit* CreateDimensionDataUnit(CString studyUID, CString dimensionUID, CString first, CString second,
                                        int group, int registered);
    CVDataUnit* CreateDataUnitForKeys(CString studyUID, CStringList* keys) override;
    CVDataUnit* CreateDataUnitForDimension(CString studyUID, CString dimensionUID, CString first, CString second,
                                           int number) override;
    int GetDataUnitCount() const { return m_dataUnits.GetCount(); }
    bool HoldsDataUnit(const CVDataUnit* unit) const { return m_dataUnits.Contains(unit); }

    // Units of screen captures; a copied instance's unit owns its study records.
    CVDataUnit* CreateCaptureDataUnit(CVDataInstanceInfo* instance, int copy) override;
    // The series joins the study (which owns it then) with its presentation states: 2.
    int AddSeriesToStudy(CVDataStudyInfo* study, CVDataSeriesInfo* series) override;
    // A key-object series just saved: filed with the study and shown; 0 when the study did not
    // take it (the caller keeps it then).
    int AddKeyObjectSeries(CVDataStudyInfo* study, CVDataSeriesInfo* series) override;
    // A series read from the DICOM files at those paths joins the study: 2.
    int CreateSeries(CVDataStudyInfo* study, CString* paths, int count) override;
    // With the open-related-exam setting on, the key of the first loaded study of that patient;
    // else, and when none is found, the key given. Empty for an empty key.
    CString GetOriginalStudyKey(CString studyKey, CString patientID) const;

private:
    CVDataUnitList m_dataUnits;
    CVDataUnitList m_captureUnits;

public:
    // Memory of the oldest loaded studies beyond the study limit that no monitor shows.
    void RemoveNotDisplayingStudy();
    void UnloadStudyMemory(CVDataStudyInfo* study);

private:
    void SaveCaseOpenError(IXMLDOMNodePtr answer) const;

    // The steps of saving exams.
    struct SaveExamRun;
    int SaveExamOf(SaveExamRun& run);
    bool GatherSaveFlags(SaveExamRun& run);
    bool ChooseSaveKinds(SaveExamRun& run);
    void ChooseKeyImageTexts(SaveExamRun& run);
    void StoreKeyImages(SaveExamRun& run, CVDataStudyInfo* study);
    int SendExamSave(SaveExamRun& run, CVDataStudyInfo* study);

    // Closing: a record with a positive reference count (units still show it) stays.
    CVDataStudyInfo* FindRemovable(CString studyUID) const;
    std::unique_ptr<CVDataStudyInfo> TakeOutLoaded(const CVDataStudyInfo* study);
    void DeleteTakenOut(CVDataStudyInfo* study);
    void RemoveOpenedKey(const CString& uid);
    bool IsHeldByOtherStudy(const CVDataStudyInfo* closing, const CVDataStudyInfo* exam, bool cs) const;
    bool ListsForClose(const CVDataStudyInfo* study, const CVDataStudyInfo* exam, bool cs) const;
    void RemoveLoadedRelatedExams(const CVDataStudyInfo& study, CVExamCloseReport* report);
    // With no opened exam left every unreferenced loaded study goes too.
    void RemoveLastOpenedRemainder(bool report, CVExamCloseReport* document);
    void PurgeStudyGroups();

    // The steps of placing answered studies beside the opened exams.
    void OpenBesideCurrent(CVDataStudyInfo* study);
    void AddAnsweredRelatedExam(const IXMLDOMNodePtr& answer, CVDataStudyInfo& owner);
    bool OpenAnsweredRelatedExam(const IXMLDOMNodePtr& answer, CVDataStudyInfo& current, const CString& key,
                                 int& result);
    void OpenCollectedKeys(const IXMLDOMNodePtr& answer, CVDataStudyInfo& current, const std::vector<CString>& keys,
                           int& result);
    bool MatchOtherPatient(const IXMLDOMNodePtr& answer, const IXMLDOMNodePtr& studyNode, const CString& key,
                           CString& target, int& result);
    void SwitchToPatientOf(const IXMLDOMNodePtr& answer, const IXMLDOMNodePtr& studyNode, const CString& key,
                           CVDataStudyInfo& study, const CString& previous);

    CString m_strCaseErrorFolder;
};
