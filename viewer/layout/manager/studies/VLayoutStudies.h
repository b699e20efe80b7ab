// The layout manager's studies: opening, reloading, refreshing and closing exams, the saved layouts
// and presentations, the demo folder, scout data and the thumbnail bars.
#pragma once

#include "viewer/layout/VLayoutManager.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

class CVLayoutCore;

class HALVEX_EXPORT CVLayoutStudies {
public:
    CVLayoutStudies(CVLayoutManager& manager, CVLayoutCore& core);
    CVLayoutStudies(const CVLayoutStudies&) = delete;
    CVLayoutStudies& operator=(const CVLayoutStudies&) = delete;
    int SetScoutSync(void* on);
    void SetSyncOtherExam(int flag);
    void NotifyHostHPState(int flag);
    int CloseExam(int which);
    void DeleteData();
    void DeleteExamData(CString studyUID);
    void DeleteStudyData(CString studyUID);

    // Non-zero when an opened study or a monitor's study has a dedicated function.
    int IsAnyStudyGrouped(CString unused);

    // The current study's saved 3D demo-folder state file, named by its UID and demo key.
    // The current study's demo-folder file goes; nothing for a study whose UID or demo key
    // names no file of the folder.
    void DeleteDemoFolderStudyFile();

    // The demo-folder file of a study: <uid>_<key>.xml in the per-user data folder's
    // "demofolder"; empty unless the UID is valid and the key only letters, digits, "-" and "_".
    static CString DemoFolderStudyFilePath(const CString& studyUID, const CString& key);

    // The saved layout's 3D monitors build their volumes behind one progress dialog; the saved
    // 3D parameters apply once every volume has started.
    void StartDemoFolder3DJobs(IXMLDOMNodePtr node);

    // Mask files of the demo folder older than 89 days (by the rough count) go.
    void CleanUpDemofolder();
    int SaveLayoutPSToAgent(StudyPresentationMap& presentation);
    int Load(const StudyPresentationMap& presentation);
    int DestroyLayout();
    CVDataStudyInfo* GetActiveStudyInfo();
    void ToggleCineInAllFrames();
    void SetPaneState(int value);
    int UpdateLayoutFromDataToPS(CStringList* studies, CStringList* series);
    int SaveLayoutToXML(IXMLDOMNodePtr node);
    void LoadPS(CString studyUID, IXMLDOMNodePtr node, int refresh, int ordinal);

    // The "LayoutManager" element LoadPS takes from the node; empty when there is none or it
    // lacks one of its four parts.
    static IXMLDOMNodePtr FindSavedLayout(IXMLDOMNodePtr node, int ordinal);

    // Stores the exam-closing limit and the open-from-worklist flag that an option page has
    // just written, and tells the study-list module.
    void SetAutoCloseExam(int autoClose, int openFromWorklist);
    void ResetThumbnail(CVVirtualMonitor* monitor);
    void ResetOtherThumbnails();
    void CopyImageSetToMonitor(CVVirtualMonitor* source, CVVirtualMonitor* target);

    // Makes room for the series of an automatic load of the study on monitor 0.
    void ShiftImageSetsAfterAutoLoading(IXMLDOMNodePtr answer);
    void LoadDemoFolder3DJobs(unsigned int unit);
    void RefreshThumbnailMarks(const std::vector<int>* onlyMonitors);
    void ApplyStudyThumbnails(void* p1, void* p2);
    void OpenWorklistStudies(CVDataStudyInfo* study);
    void OpenWorklistSeries(CVDataSeriesInfo* series);
    int AddSeriesToDisplay(CVDataStudyInfo* study, CVDataSeriesInfo* series);

    // Finished image sets to the front, the newest kept, the answer's new series behind them.
    void PackImageSetsAfterAutoLoading(IXMLDOMNodePtr answer);
    int ApplyLayoutForOpenedStudy(CVDataStudyInfo** study, int unused, CString ruleName, int a, void* p, int refresh);
    int ReloadStudy(CVDataStudyInfo** study, int unused, int refresh);
    int ResetImageSetDataAfterAutoLoading(IXMLDOMNodePtr answer);
    int ResetImageSetDataAfterRefresh(IXMLDOMNodePtr document);

    // The series leaves the records (also of a related exam of that UID) and the display; 2.
    int RemoveSeriesFromDisplay(CString studyUID, CString seriesUID);

    // One digit per viewer frame: the physical monitors that frame spans.
    CString GetMonitorLayout();
    void RefreshToolbarButtons();
    CVDataStudyInfo* GetActiveBaseStudy();
    CVDataStudyInfo* GetCurrentViewObject();
    void FillScoutImage(CVVirtualMonitor* monitor, _SCOUT_DATAINFO& record);
    void FillSeriesList(CVVirtualMonitor* monitor, CStringList* list);
    void StartShowFUInAllMonitors();
    int StopFUsInAllMonitors(int which);
    bool IsAcceptedScreenLayout(const CString& screens) const;
    void MergeScreens(const CString& screens, int worklist);

    // Each series' modality (the study's when it was opened in mode 1), cut at "\" into trimmed
    // pieces, each followed by "|".
    static CString OpenedModalityList(CVDataStudyInfo* study);

    // Each series' modality as it stands, followed by "|".
    static CString SeriesModalityList(CVDataStudyInfo* study);

private:
    // Where the kept job document of the 3D jobs lies.
    static CString DemoFolderJobFilePath();
    int PrepareMonitors();
    void MarkEntry(CVVirtualMonitor* monitor, CVThumbnailContainer* bar, int& firstFlag, int here);
    // Whether a pane of the monitor shows the study the bar shows.
    bool ShowsStudyOfBar(int monitor, CVThumbnailContainer* bar) const;
    static std::vector<IXMLDOMNodePtr> AnsweredSeriesOfStudy(IXMLDOMNodePtr answer, const CString& studyUID);
    void ShowAnsweredSeries(CVVirtualMonitor* monitor, IXMLDOMNodePtr element, IXMLDOMNodePtr rules);
    CVVirtualMonitor* FindFreeVirtualMonitor(int monitor) const;
    void PlaceWorklistFor(int monitor);
    void OpenSeriesThumbnails(int monitor, CString studyUID, CVVirtualMonitor* receiver);
    void NotifyToolbarContainer();
    void RefreshAdvancedThumbnails();
    int LayOutStudy(CVDataStudyInfo* study, const CString& optionSource, const CString& ruleName, int a, void* p);
    void CloseUnplacedExam();

    // Empties the book of dedicated functions, ending each distinct function once.
    void EndDedicatedFunctions();

    // The study's entry leaves the book; the last study of its function ends the function.
    void ForgetDedicatedFunctionOf(const CString& studyUID);

    // The data of every virtual monitor and thumbnail bar released, as all exams or one exam leave.
    void ReleaseAllMonitorData(bool clearStudyMaps);

    // The pieces both layout restorers share.
    int FindWorklistScreen(const CString& screens) const;
    int CheckedWorklistScreen(int worklist) const;
    void PlaceWorklistScreen(int worklist);
    void RestoreLayoutParam(CVPresentationStateAgent& agent, int protocolKey, const StudyPresentationMap& presentation);
    IXMLDOMNodePtr RuleOfCurrentStudy() const;
    void RestoreToolbars(CVPresentationStateAgent* agent, int protocolKey, const CString& modality);
    void FinishLayoutRestore(const CString& studyUID, int worklist);
    void CloseExamsBeyondLimit();
    void OpenSavedImageSets(IXMLDOMNodePtr imageSets, int used, bool listOnOnlyScreen);
    void ApplyDefaultToolbars(CVToolboxDataManager* toolbox, const CString& modality);

    // The steps the refresh of shown data shares with automatic loading.
    std::vector<CString> MergeRefreshedData(const std::vector<IXMLDOMNodePtr>& series,
                                            const std::vector<IXMLDOMNodePtr>& instances);
    int ReloadMonitors(const std::vector<CVVirtualMonitor*>& monitors);
    void ReopenThumbnailsOf(const std::vector<CString>& studies);
    void SendRefreshedToMonitors();
    int FindWorklistFrameIndex() const;

private:
    CVLayoutManager& m_manager;
    CVLayoutCore& m_core;
};
