// The layout manager (viewer object 5001): the one object that owns what is on the monitors,
// the viewer frames, the virtual monitors laid over them and the layout parameter, with the
// options of the viewer configuration that steer opening and closing of exams.
#pragma once

#include "api/host/IVLayoutManager.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/StudyPresentationMap.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class CArrayWindowPane;
class cvDemoFolder3DLoader;
class CBitmap;
class CCriticalSection;
class CDcmObject;
class CMemFile;
class IVMammoController;
struct _MAMMO_LAYOUT_RECORD;
class CVPresentationStateAgent;
class CVDlgCapturePresentation;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVHP;
class CVHPDefinitionModule;
class CVHPDisplayModule;
class CVHPEnvironmentModule;
struct HPSaveChoices;
struct _HPSAVEISINFO;
class CVMammoHPSeqManager;
class CVParamLayout;
class CVPresentationMap;
class CVToolboxDataManager;
class CVThumbnailContainer;
class CVViewerFrm;
class CVVirtualMonitor;
class CVWindowPane;
struct _IMAGESETINFO;
struct _WINDOWPANE_INFO;
struct _MAMMO_PLACEMENT;
class IXMonitor;
class IXMonitorManager;
class IXSettingManager;
struct POINT;
struct _SCOUT_DATAINFO;
struct _SPLITPRESETINFO;
class CStringList;
class CVLayoutCore;
class CVLayoutCommands;
class CVLayoutProtocols;
class CVLayoutMonitors;
class CVLayoutStudies;

namespace corbant {
// Module messages to the study-list module.
constexpr int kMsgOpenRelatedExamChanged = 1309;
constexpr int kMsgActiveStudyInfo = 1555;
constexpr int kMsgAutoCloseExamChanged = 1533;
} // namespace corbant

// The facade over the layout manager's parts: what other objects call. Each part keeps its own
// members under viewer/layout/manager/<part>/ and reaches the others through this object.
class HALVEX_EXPORT CVLayoutManager : public IVDisplayManager {
public:
    CVLayoutManager();
    ~CVLayoutManager() override;
    CVLayoutManager(const CVLayoutManager&) = delete;
    CVLayoutManager& operator=(const CVLayoutManager&) = delete;
    static CVLayoutManager& Instance();

    // The interface.
    int DoCommand(UINT id, void* p1, void* p2, void* p3) override;
    int GetValue(UINT id, void* p1, void* p2) override;
    CVFunctionUnit* GetActiveFU(CString name) override;
    CVFunctionUnit* FindShownFU(CString name) override;
    CVFunctionUnit* FindFUOfData(CVDataUnit* unit, CString name) override;
    CVFunctionUnit* FindFUOfEntity(void* entity) override;
    int StartFUs(int which) override;
    int StopAllFU(int which) override;
    int StartShownFUs() override;
    int StopShownFUs() override;
    void GetDefaultLayoutOption(CString& value, CString modalities, int option) override;
    void GetStudyKeyOfEntity(CString& key, void* entity) override;
    BOOL IsLastMonitor(void* entity) override;
    BOOL IsFirstMonitor(void* entity) override;
    int SetScoutSync(void* on) override;

    // The scout-line links between monitors showing different exams on (1) or off (0); every
    // frame's monitor toolbar follows.
    void SetSyncOtherExam(int flag);
    int GetSyncOtherExam() const;

    // The frames' monitor toolbars shown (5) or hidden (0).
    void ShowMonitorToolbars(int show);
    // Every frame whose monitor is in use lays its toolbox and thumbnail bar out again from its
    // shape into the toolbox data, and its toolboxes take their buttons afresh.
    void UpdateToolboxes(CVToolboxDataManager* manager);

    // 1066: whether the frame at that index shows the monitor cine strip (an int); 1062 and 1005:
    // the monitor's special study type and its image-set layout name (texts); 2 when answered.
    int GetLayoutParam(int id, int index, void* value, void* extra) override;

    // The frame at that index lays itself out again, once the messages before have run.
    void PostMonitorUpdate(int monitor);

    // Every frame whose monitor cine plays stops it.
    void ResetAllMonitors();

    // Host key 10079: 0 while the scout mode is on (non-zero flag), else 1 when the current
    // protocol loads automatically.
    void NotifyHostHPState(int flag);
    int GetAutoCombine() override;
    int ToggleMonitorCineMode(int monitor) override;
    CVISCommonParam* GetActiveISParam(HINSTANCE module) override;
    CVISCommonParam* GetISParamOfEntity(HINSTANCE module, void* entity) override;
    BOOL IsCinePlayingOfEntity(void* entity) override;

    // The study the virtual monitor holding the entity was laid out for: its monitor's study,
    // else the base study of the data it shows.
    CString GetMainStudyUID(void* entity) override;
    int IsCinePlaying(CVView* view) override;
    int IsMonitorCinePlaying(CVView* view) override;
    void SuspendMonitorCine(CVView* view, int flag) override;
    void SetCineDirectionOfEntity(void* entity, int direction) override;
    int GetMonitorSyncInfo(int number, int type, double* value, int* values) override;
    void SetMonitorSyncInfo(int number, int type, int mode, double first, double second) override;
    void SetUserValue(int value) override;
    int GetUserValue() override;
    void SetUserText(CString text) override;
    CString GetUserText() override;

    // The data commands 1000 to 1036; 0.
    int ApplyDataLayout(UINT command, void* p1, void* p2, void* p3);

    // What the viewer module asks at start, close and shutdown. The exam closing, the layout
    // tear-down, the hanging protocols and the auto-loading timer come with their own work;
    // until then these calls are noted.
    int CloseExam(int which);

    // Exam data off the screen: every exam, one exam (every virtual monitor empties), or one
    // study (only the virtual monitors that show it empty). Monitors and frames stay.
    void DeleteData();
    void DeleteExamData(CString studyUID);
    void DeleteStudyData(CString studyUID);

    // The layout presentation of the shown study written into, and restored from, its stored
    // presentation. Load answers 0 without the layout manager's entry, else the next tag.
    int SaveLayoutPSToAgent(StudyPresentationMap& presentation);
    int Load(const StudyPresentationMap& presentation);
    int DestroyLayout();
    void RollbackMergedMonitor();

    // What closing exams asks: the two closing settings, the study of the active display
    // (null when none), the cine of every frame and a state for every window pane.
    int GetConfirmBeforeClose() const;
    int IsChkAddImgBeforeClosing() const;
    CVDataStudyInfo* GetActiveStudyInfo();
    void ToggleCineInAllFrames();
    void SetPaneState(int value);

    // The shown units of the monitors that show the listed studies (whole) or series write
    // their state back to the presentation states; 2.
    int UpdateLayoutFromDataToPS(CStringList* studies, CStringList* series);
    int ApplyHP(int a, void* p);

    // Display modes other than 0: the monitor alone laid out by its protocol (1) or the default
    // rule (0); 2 done, 0 in display mode 0 or without default rules.
    int ApplyHPInMonitor(int useHP, int monitor);
    int IsAutoLoadingInAnyMonitor();
    void SetAutoLoadingTimer(int on);

    // Appends the shown arrangement as a "LayoutManager" element to the node, the form LoadPS
    // reads: 1, or 0 without a node or a current study.
    int SaveLayoutToXML(IXMLDOMNodePtr node);

    // A saved layout of the study under the node (its "LayoutManager" child of that ordinal,
    // -1 for ordinal 0) is shown; nothing happens when the node holds none.
    void LoadPS(CString studyUID, IXMLDOMNodePtr node, int refresh, int ordinal);
    int GetDisplayMode() const;
    void SetDisplayMode(int mode);
    int GetOpenRelatedExam() const;
    int GetOpenTNMode() const;
    void SetOpenRelatedExam(int value);
    void SetOpenTNMode(int value);
    int GetAutoCloseCount() const;

    // A changed interval reaches the host's timer when a monitor's protocol loads automatically.
    void SetAutoLoadingSec(int seconds);

    // The open mode is whether related exams open at once (1) or on request (0); it changes
    // only while no study is open.
    void SetOpenMode(int mode, int);
    IXMLDOMNodePtr GetDefaultLayoutNode() const;

    // Studies on monitors.
    int DisplayStudy(CVDataStudyInfo** studies, int refreshToolbox, int unused);
    int DisplayStudyInMonitor(int index, CString key);
    CString GetMonitorStudyKey(int monitor);
    int SetMonitorCurrentStudy(int monitor, CString key);
    int DisplayStudySeries(int x, int y, int openCheck, CVDataStudyInfo* study, int index);

    // 2 shown on the monitor under the point, 1 that monitor's current study, 0 otherwise.
    int GetDisplayStateAtPoint(int x, int y, CString key);

    // Lays the current exam out by its default layout rule; 2, or -1 when the exam, the rules,
    // the rule or its monitor sequence is missing.
    int ApplyDefaultLayout(CString modalityName, int spread, int sameStudy);

    // Thumbnail bars.
    void ResetThumbnail(CVVirtualMonitor* monitor);

    // Every virtual monitor forgets the layout presentation map, which is about to be freed.
    void CleanUpLayoutPS(CVPresentationMap* map);

    // Frames, monitors and lookups.
    // The manager owns its frames and frees them at UnInitialize, DestroyLayout or its end.
    CVViewerFrm* AddViewerFrame(std::unique_ptr<CVViewerFrm> frame);
    template <class Frame>
    Frame* AddViewerFrame(std::unique_ptr<Frame> frame)
    {
        Frame* const added = frame.get();
        AddViewerFrame(std::unique_ptr<CVViewerFrm>(std::move(frame)));
        return added;
    }
    int GetViewerFrameCount() const;
    CVViewerFrm* GetViewerFrame(int index) const;
    CVViewerFrm* FindViewerFrame(int monitor) const;
    int GetMonitorsInUse() const;
    int GetMonitorIndexOfView(void* entity) const;
    void GetImageSetKeysAt(int index, CString& study, CString& series) const;
    CVFunctionUnit* FindFUInCurrentMonitor(CString name) const;
    int GetCurrentMonitorIndex() const;

    // Raises the invalid-argument exception while there is no frame.
    CString GetOriginalStudyKey(CString studyKey, CString patientID) const;
    CVDataStudyInfo* GetCurrentStudy() const;
    CVParamLayout* GetParamLayout() const;
    int GetVirtualMonitorCount() const;
    CVVirtualMonitor* GetVirtualMonitor(int index) const;
    CVDisplay* FindPaneOf(CVView* view) override;
    CVWindowPane* GetWindowPane(void* entity) override;
    CVVirtualMonitor* AddVirtualMonitor(std::unique_ptr<CVVirtualMonitor> monitor);
    template <class Monitor>
    Monitor* AddVirtualMonitor(std::unique_ptr<Monitor> monitor)
    {
        Monitor* const added = monitor.get();
        AddVirtualMonitor(std::unique_ptr<CVVirtualMonitor>(std::move(monitor)));
        return added;
    }
    int GetActiveIndex() const;
    void LoadDemoFolder3DJobs(unsigned int unit);
    // Deletes the current study's saved 3D demo-folder state file.
    void DeleteDemoFolderFile();
    void UnInitialize();
    CCriticalSection& GetLayoutLock();

    // Start-up: options and presets of the viewer configuration (completed where missing), one
    // viewer frame with one empty virtual monitor per monitor, the resize window's placement.
    void Initialize();

    // Writes the display mode into the configuration (saved when asked) and lays the open
    // studies out again; the current mode changes nothing.
    void SetDisplayMode(int mode, int save);

    // The resize mode of the first monitor's viewer window: the configured rectangle, else the
    // one the user chose in the resize window, else 80 % of the monitor about its centre.
    void ShowResizeModeDialog();

    // The chosen rectangle, written as the resize setting; the window moves on the next toggle.
    void SetResizeRect(int left, int top, int right, int bottom);
    void ToggleResizeMode();

    // A study or one series opened from the study list while others are shown.
    void OpenWorklistStudies(CVDataStudyInfo* study);

    // New series of a shown study reach its monitors as series opened from the list.
    int AddSeriesToDisplay(CVDataStudyInfo* study, CVDataSeriesInfo* series);

    // One digit per screen: the protocol's Screen_Layout, else the monitors' merge pattern.
    CString GetCurrentHPName();

    // The screen as it stands into a new protocol: each pane's unit properties kept first, then
    // the definition from the save dialog's choices, the screens and the display sets, each
    // into the module the protocol has. 1 when filled, 0 when no study is open.
    int SaveLayoutToHP(CVHP* protocol, const HPSaveChoices* choices);
    void NotifyHostLayoutChanged(int flag);

    // Multi-patient mode after a study was opened: 2 when laid out, 0 outside the mode,
    // without a rule or without an opened study.
    int ApplyMultiPatientLayout();

    // Re-lays one monitor with a study (monitor form of the thumbnail reset).
    void ResetThumbnail(int monitor, CString studyUID, int notify);

    // Opened, reloaded and automatically refreshed studies; 1 done, 0 not laid out (the exam
    // is closed again with a word to the user), 2 nothing to do.
    int ApplyLayoutForOpenedStudy(CVDataStudyInfo** study, int unused, CString ruleName, int a, void* p, int refresh);
    int ReloadStudy(CVDataStudyInfo** study, int unused, int refresh);
    int ResetImageSetDataAfterAutoLoading(IXMLDOMNodePtr answer);

    // A refreshed study description (series and instance elements that carry their study's and
    // series' UIDs) merged into the records; the monitors showing named data load again once
    // the user agrees. 2 when monitors were reloaded, 0 otherwise.
    int ResetImageSetDataAfterRefresh(IXMLDOMNodePtr document);
    CVDataStudyInfo* GetActiveBaseStudy() override;

    // The study of the active virtual monitor's data unit, read under that monitor's lock;
    // null when it shows none.
    CVDataStudyInfo* GetCurrentViewObject();

    // The tool the property set "OPTION" names as the default (12132); 10101 without one.
    unsigned int GetToolbarOptionValue() const;
    void DisableToolButton32833();
    CString GetDefaultCellLayout(CString modality, int monitorRows, int monitorColumns, int reserved) const;
    int ResetThumbnailNonActive(int monitor, CString studyUID, CString seriesUID, CString seriesKey, int notify);
    int HasHPInAnyMonitor();

    // Every virtual monitor starts its shown units again.
    void StartShowFUInAllMonitors();

    // Every virtual monitor stops its function units; 2.
    int StopFUsInAllMonitors(int which);

    // The sequences a mammography protocol resets and chooses from; not owned, may be null.
    void SetMammoSequences(CVMammoHPSeqManager* sequences);

    // The outcome of the medium's integrity check, kept for the views: 1 when the medium's
    // image folders changed since it was written, and the text that warns of it.
    void SetTamperFlag(int flag);
    void SetWarningText(const CString& text);

    // The parts behind the facade.
    CVLayoutCore& Core() const;
    CVLayoutCommands& Commands() const;
    CVLayoutProtocols& Protocols() const;
    CVLayoutMonitors& Monitors() const;
    CVLayoutStudies& Studies() const;

private:
    // The parts go first and the shared records last, as the records went before the parts were split.
    std::unique_ptr<CVLayoutCommands> m_pCommands;
    std::unique_ptr<CVLayoutProtocols> m_pProtocols;
    std::unique_ptr<CVLayoutMonitors> m_pMonitors;
    std::unique_ptr<CVLayoutStudies> m_pStudies;
    std::unique_ptr<CVLayoutCore> m_pCore;
};
