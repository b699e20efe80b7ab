// The layout manager (viewer object 5001): the one object that owns what is on the monitors,
// the viewer frames, the virtual monitors laid over them and the layout parameter, with the
// options of the viewer configuration that steer opening and closing of exams.
#pragma once

#include "api/host/IVLayoutManager.h"
#include "base/CriticalSection.h"
#include "base/Types.h"
#include "viewer/layout/DemographicFontInfo.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/StudyPresentationMap.h"
#include "xml/XMLDOMNode.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CArrayWindowPane;
class cvDemoFolder3DLoader;
class CBitmap;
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

namespace corbant {
// Module messages to the study-list module.
constexpr int kMsgOpenRelatedExamChanged = 1309;
constexpr int kMsgActiveStudyInfo = 1555;
constexpr int kMsgAutoCloseExamChanged = 1533;
} // namespace corbant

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
    int GetSyncOtherExam() const { return m_nSyncOtherExam; }
    // The frames' monitor toolbars shown (5) or hidden (0).
    void ShowMonitorToolbars(int show) { SetToolbarModeAll(show); }
    // 1066: whether the frame at that index shows the monitor cine strip (an int); 2 when
    // answered.
    int GetLayoutParam(int id, int index, void* value, void* extra) override;
    // The frame at that index lays itself out again, once the messages before have run.
    void PostMonitorUpdate(int monitor);
    // Every frame whose monitor cine plays stops it.
    void ResetAllMonitors();
    // Host key 10079: 0 while the scout mode is on (non-zero flag), else 1 when the current
    // protocol loads automatically.
    void NotifyHostHPState(int flag);
    int GetAutoCombine() override { return m_nAutoCombine; }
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
    void SetUserValue(int value) override { m_nUserValue = value; }
    int GetUserValue() override { return m_nUserValue; }
    void SetUserText(CString text) override { m_strUserText = text; }
    CString GetUserText() override { return m_strUserText; }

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
    cvDemoFolder3DLoader* GetDemoFolderLoader() const { return m_pDemoFolderLoader.get(); }
    // Where the kept job document of the 3D jobs lies.
    static CString DemoFolderJobFilePath();
    // The layout presentation of the shown study written into, and restored from, its stored
    // presentation. Load answers 0 without the layout manager's entry, else the next tag.
    int SaveLayoutPSToAgent(StudyPresentationMap& presentation);
    int Load(const StudyPresentationMap& presentation);
    // The frames placed over the screens of the screen layout, the study list on its screen.
    void PlaceViewerFrames(CString screenLayout, int worklist) { ArrangeViewerFrames(screenLayout, worklist); }
    int DestroyLayout();
    int PrepareMonitors();
    void RollbackMergedMonitor();
    // What closing exams asks: the two closing settings, the study of the active display
    // (null when none), the cine of every frame and a state for every window pane.
    int GetConfirmBeforeClose() const { return m_nConfirmBeforeClose; }
    int IsChkAddImgBeforeClosing() const { return m_nCheckBeforeClosing == 1 ? 1 : 0; }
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
    // The "LayoutManager" element LoadPS takes from the node; empty when there is none or it
    // lacks one of its four parts.
    static IXMLDOMNodePtr FindSavedLayout(IXMLDOMNodePtr node, int ordinal);

    // Options of GUI_Option.
    void ReadGUIOptions();
    int GetDisplayMode() const { return m_nDisplayMode; }
    void SetDisplayMode(int mode) { m_nDisplayMode = mode; }
    int GetOpenRelatedExam() const { return m_nOpenRelatedExam; }
    int GetOpenTNMode() const { return m_nOpenTNMode; }
    void SetOpenRelatedExam(int value);
    void SetOpenTNMode(int value);
    void SetCheckBeforeClosing(int flag) { m_nCheckBeforeClosing = flag; }
    int GetCheckBeforeClosing() const { return m_nCheckBeforeClosing; }
    int GetAutoCloseCount() const { return m_nAutoCloseCount; }
    int GetOpenFromWorklist() const { return m_nOpenFromWorklist; }
    // Stores the exam-closing limit and the open-from-worklist flag that an option page has
    // just written, and tells the study-list module.
    void SetAutoCloseExam(int autoClose, int openFromWorklist);
    // Only stores the flag (SetOpenRelatedExam also writes the configuration).
    void SetOpenRelatedExamFlag(int value) { m_nOpenRelatedExam = value; }
    // What the general option page hands over on OK.
    void SetAutoCloseOption(int count, int openFromWorklist) { SetAutoCloseExam(count, openFromWorklist); }
    // A changed interval reaches the host's timer when a monitor's protocol loads automatically.
    void SetAutoLoadingSec(int seconds);
    void SetCheckAddImage(int enabled, int seconds) { SetAdditionalImageCheck(enabled, seconds); }
    void SetConfirmModification(int flag) { m_nCheckBeforeClosing = flag != 0 ? 1 : 0; }
    // The open mode is whether related exams open at once (1) or on request (0); it changes
    // only while no study is open.
    void SetOpenMode(int mode, int) { SetOpenRelatedExam(mode); }
    void SetConfirmBeforeClose(int flag) { m_nConfirmBeforeClose = flag; }
    int GetWarnNotAllViewed() const { return m_nWarnNotAllViewed; }
    void SetWarnNotAllViewed(int flag) { m_nWarnNotAllViewed = flag; }
    int GetAutoLoadingSeconds() const { return m_nAutoLoadingSeconds; }
    int GetAdditionalImageSeconds() const { return m_nAddImageSeconds; }
    int IsAdditionalImageCheck() const { return m_nAddImageCheck; }
    int GetHoverIndex() const { return m_nHoverIndex; }

    // Default layout rules.
    static int NormalizeDefaultLayout(IXMLDOMNodePtr node, int monitorCount);
    int NormalizeDefaultLayout(IXMLDOMNodePtr node);
    IXMLDOMNodePtr GetDefaultLayoutNode() const;
    // The rule whose Name equals the modality (with case), else the Default_layout rule.
    static IXMLDOMNodePtr FindRule(IXMLDOMNodePtr root, CString modality);
    static IXMLDOMNodePtr FindRuleByName(IXMLDOMNodePtr root, CString name);
    static IXMLDOMNodePtr FindMonitorSequence(IXMLDOMNodePtr rule, CString count);
    int GetCombineSeriesOfModality(IXMLDOMNodePtr root, CString modality) const;
    // Rows and columns of the rule's Cell_layout (1 and 1 when it is empty); false without rules.
    bool GetDefaultCellGrid(CString modality, int& rows, int& columns) const;

    // Toolbars and thumbnail bar of one frame in the multi-patient mode; 2 when done.
    int SetViewerFrameInfoInMonitor(int monitor);
    // Each frame onto its monitor; the digit of the counts text at the in-use position gives
    // its toolbox containers (1 without a text).
    void ArrangeViewerFrames(CString toolboxCounts, int hiddenFrame);

    // Studies on monitors.
    int DisplayStudy(CVDataStudyInfo** studies, int refreshToolbox, int unused);
    int DisplayStudyInMonitor(int index, CString key);
    CString GetMonitorStudyKey(int monitor);
    CString GetMonitorCurrentStudyKey(int monitor);
    int SetMonitorCurrentStudy(int monitor, CString key);
    int UpdateMonitorCineFlags();
    int DisplayStudySeries(int x, int y, int openCheck, CVDataStudyInfo* study, int index);
    // The opened study laid out by its modality's default rule on the monitor under the screen
    // point; 2 when laid out, 0 without the study, the monitor's frame or the rules.
    int ApplyStudyLayoutAtPoint(int x, int y, CString studyUID);
    int IsStudyShownAtPoint(int x, int y, CString key);
    // 2 shown on the monitor under the point, 1 that monitor's current study, 0 otherwise.
    int GetDisplayStateAtPoint(int x, int y, CString key) { return IsStudyShownAtPoint(x, y, key); }
    int OpenThumbnailsAtPoint(int x, int y, CString key);

    // Lays the current exam out by its default layout rule; 2, or -1 when the exam, the rules,
    // the rule or its monitor sequence is missing.
    int ApplyDefaultLayout(CString modalityName, int spread, int sameStudy);
    // As many virtual monitors as the layout parameter has image sets.
    void SyncVirtualMonitors();
    // The data of the default layout: which study and series each virtual monitor shows.
    void ApplyDataDefaultLayout(CVDataStudyInfo* study, int matching, int worklistMonitor, int combine, int spread,
                                int sameStudy);

    // Thumbnail bars.
    void ResetThumbnail(CVVirtualMonitor* monitor);
    void ResetOtherThumbnails();
    void CopyImageSetToMonitor(CVVirtualMonitor* source, CVVirtualMonitor* target);
    // Makes room for the series of an automatic load of the study on monitor 0.
    void ShiftImageSetsAfterAutoLoading(IXMLDOMNodePtr answer);

    // Virtual monitors of a monitor.
    void CreateLayoutInMonitor(int monitor);
    int AddDefaultMonitorLayouts(int count, int first);
    void ResetVMDisplaySet(int position);
    // Every virtual monitor forgets the layout presentation map, which is about to be freed.
    void CleanUpLayoutPS(CVPresentationMap* map);

    // Frames, monitors and lookups.
    // The manager owns its frames and frees them at UnInitialize, DestroyLayout or its end.
    CVViewerFrm* AddViewerFrame(std::unique_ptr<CVViewerFrm> frame);
    template <class Frame> Frame* AddViewerFrame(std::unique_ptr<Frame> frame)
    {
        Frame* const added = frame.get();
        AddViewerFrame(std::unique_ptr<CVViewerFrm>(std::move(frame)));
        return added;
    }
    int GetViewerFrameCount() const { return static_cast<int>(m_frames.size()); }
    CVViewerFrm* GetViewerFrame(int index) const;
    CVViewerFrm* FindViewerFrame(int monitor) const;
    CVViewerFrm* FindViewerFrameOfEntity(void* entity) const;
    int GetMonitorsInUse() const;
    int GetMonitorIndexOfView(void* entity) const;
    void GetImageSetKeysAt(int index, CString& study, CString& series) const;
    void GetToolbarNameAt(int index, CString& name) const;
    CVFunctionUnit* FindFUInCurrentMonitor(CString name) const;
    int GetCurrentMonitorIndex() const { return m_nCurrentMonitor; }
    void SetCurrentMonitorIndex(int index) { m_nCurrentMonitor = index; }
    // Raises the invalid-argument exception while there is no frame.
    CString GetOriginalStudyKey(CString studyKey, CString patientID) const;
    // The thumbnail modes of the study's rule for the current monitor count, by entry order.
    void GetTNModeFromDefaultLayout(CVDataStudyInfo* study, CVToolboxDataManager* toolbox);
    CVDataStudyInfo* GetCurrentStudy() const;
    CVParamLayout* GetParamLayout() const { return m_pParamLayout.get(); }
    int GetVirtualMonitorCount() const { return static_cast<int>(m_virtualMonitors.size()); }
    CVVirtualMonitor* GetVirtualMonitor(int index) const;
    CVDisplay* FindPaneOf(CVView* view) override;
    CVWindowPane* GetWindowPane(void* entity) override;
    CVVirtualMonitor* AddVirtualMonitor(std::unique_ptr<CVVirtualMonitor> monitor);
    template <class Monitor> Monitor* AddVirtualMonitor(std::unique_ptr<Monitor> monitor)
    {
        Monitor* const added = monitor.get();
        AddVirtualMonitor(std::unique_ptr<CVVirtualMonitor>(std::move(monitor)));
        return added;
    }
    int GetActiveIndex() const;
    void SetToolbarModeAll(int mode);
    void RelayoutAllMonitors();
    void RelayoutMonitor(int monitor, int busy);
    void LoadDemoFolder3DJobs(unsigned int unit);
    void UnInitialize();

    // New virtual monitors come from here (tests give their own).
    using VirtualMonitorFactory = std::function<std::unique_ptr<CVVirtualMonitor>(int position)>;
    void SetVirtualMonitorFactory(VirtualMonitorFactory factory) { m_factory = std::move(factory); }

    CCriticalSection& GetLayoutLock() { return m_layoutLock; }

private:
    struct Pass;
    int ForwardToAll(UINT id, void* p1, void* p2);
    int ForwardToActive(UINT id, void* p1, void* p2);
    // The commands of one area; none when the id is not theirs.
    std::optional<int> DoFrameCommand(UINT id, void* p1, void* p2, void* p3);
    std::optional<int> DoMonitorCommand(UINT id, void* p1, void* p2, void* p3);
    std::optional<int> DoPaneCommand(UINT id, void* p1, void* p2, void* p3);
    int MonitorAreaChanged(void* p1, void* p2, void* p3);
    void SelectStudyTab(void* p1, void* p2);
    void RedrawViewedThumbnails(void* p1, void* p2, void* p3);
    void ResetPane(void* p1, void* p2);
    void SaveSeriesMovie(UINT id, void* p1, void* p2, const POINT* point);
    void ActivateVirtualMonitor(int index, int flag);
    void CrossLink(void* p1, void* p2);
    void Hover(void* p1, void* p2);
    void ActiveDataChanged(void* p1, void* p2);
    void ReportActiveStudy(CVVirtualMonitor* monitor);
    void LoadingProgress(UINT id, void* p1, void* p2);
    void ReopenThumbnails(CVDataStudyInfo* study);
    CVViewerFrm* FrameUnderPoint(const POINT* point) const;
    void MarkEntry(CVVirtualMonitor* monitor, CVThumbnailContainer* bar, int& firstFlag, int here);
    void RefreshThumbnailMarks(const std::vector<int>* onlyMonitors);
    void ApplyStudyThumbnails(void* p1, void* p2);
    bool IsOptionSet(const CString& modalities, int option);
    void SetCellOfChoice(CVVirtualMonitor* monitor, CVDataStudyInfo* study, CVDataSeriesInfo* series);
    // How many monitors the cell of the virtual monitor spans, by the protocol's screen layout.
    int CellSpan(CVVirtualMonitor* monitor);
    void Unfold(CVDataSeriesInfo* series);
    CString SequenceOf(CVDataSeriesInfo* series);
    CString ModalityListOf(CVDataStudyInfo* study);
    CVVirtualMonitor* VirtualMonitorOfEntity(void* entity) const;
    // The virtual monitor whose unit relates the view, else the one whose pane holds it.
    CVVirtualMonitor* VirtualMonitorShowingView(CVView* view) const;
    // The virtual monitor held in the list that is the object, or owns it as a pane or as a
    // pane's window; null for any other pointer, which is only compared.
    CVVirtualMonitor* VirtualMonitorOfObject(const void* object) const;
    void CollectSorted(UINT id, void* names, void* ids);
    void AnswerHitTest(const POINT* point, int* out) const;
    int AnswerSideMonitor() const;
    void DataCrossLinkAll(void* p1, void* p2);
    void DataCrossLinkMonitor(void* p1, void* p2, void* p3);
    void DataToggleThumbnailBars();
    void DataRemoveRelatedExam(void* p1, void* p2, void* p3);
    void DataSelectProtocol(void* p1, void* p2);
    void DataStepAtCursor(void* p1);
    void DataShiftSeries(void* p1, void* p2);
    void DataDropSeries(void* p1, void* p2);
    // 0 when the virtual monitor has no entry on the monitor, 1 when the series was placed,
    // 2 when it shows the series already.
    int DropSeriesOn(CVVirtualMonitor* monitor, int monitorIndex, const CString& seriesUID, bool active);
    // The series loaded into the virtual monitor, its combined view prepared first (the 2D
    // unit's combine state reset when asked).
    void PlaceSeries(CVVirtualMonitor* monitor, const CString& studyUID, const CString& seriesUID, bool resetCombine);
    // The placing commands of one virtual monitor and their shared steps.
    void PrepareCombinedView(CVVirtualMonitor* monitor, CVDataStudyInfo* study, CVDataSeriesInfo* series,
                             bool resetCombine);
    void ActivatePlaced(int index);
    void DataDragSeriesToMonitor(void* p1, void* p2, void* p3);
    void DataShowNthSeries(void* p1, void* p2);
    CVVirtualMonitor* ImageTarget(UINT command, void* p2, void* p3, int& index) const;
    void DataPlaceImage(UINT command, void* p1, void* p2, void* p3);
    bool MoveToImage(CVVirtualMonitor* target, CVDataInstanceInfo* image);
    void DataShowImageRecord(UINT command, void* p1, void* p2, void* p3);
    void AfterLastVirtualMonitor();
    void NotifyShownExamButtons();
    // Applying an image-set preset to one monitor: what the steps share.
    struct PresetRelay {
        int monitor = 0;
        bool fill = false;
        int before = 0;
        int after = 0;
        int active = -1;
        bool activeRemoved = false;
        int first = 0;
        int end = 0;
        CVDataStudyInfo* study = nullptr;
        int next = 0;
    };
    void DataApplyISPreset(UINT command, void* p1, void* p2);
    void KeepOrRemoveCollected(const std::vector<int>& collected, PresetRelay& relay, bool wasChoice);
    int RenumberAfterPreset(const PresetRelay& relay);
    void CreatePresetVirtualMonitors(PresetRelay& relay);
    void FillPresetVirtualMonitor(CVVirtualMonitor* created, PresetRelay& relay);
    void FinishFilledPreset(const PresetRelay& relay, int carried);
    bool AllPanesIdle() const;
    void DataCellLayout(void* p1, void* p2);
    void DataMoveBetweenMonitors(void* p1, void* p2, void* p3);
    CVVirtualMonitor* VirtualMonitorAtScreenPoint(POINT point, int& index) const;
    void DataResetMonitor(void* p1);
    void DataReopenChanged(void* p1);
    void DataValueToShownUnits(void* p1);
    void DataToggleThumbnailMode();
    void DataTogglePanel(int which);
    void DataToggleFullScreen();
    std::unique_ptr<CVVirtualMonitor> NewVirtualMonitor(int position);
    CVVirtualMonitor* InsertVirtualMonitor(int at, std::unique_ptr<CVVirtualMonitor> monitor);
    // Takes the monitor out of the list, then frees it; the caller has destroyed it.
    void FreeVirtualMonitorAt(int index);
    // Closes the frames' windows, then frees the frames and the layout parameter.
    void FreeFrames();
    POINT CursorPoint() const;

    int m_nDisplayMode = 0;
    int m_nOpenRelatedExam = 0;
    int m_nOpenTNMode = 0;
    std::map<CString, CString> m_dedicatedFunctions;
    std::vector<std::unique_ptr<CVViewerFrm>> m_frames;
    // The monitor whose cine each dragging view holds: let go by the view alone, even once no
    // unit relates it any more.
    std::map<const void*, int> m_cineHolds;
    std::vector<std::unique_ptr<CVVirtualMonitor>> m_virtualMonitors;
    CCriticalSection m_layoutLock;
    std::unique_ptr<CVParamLayout> m_pParamLayout;
    int m_nHoverIndex = -1;
    int m_nSyncOtherExam = 0;
    int m_nReservedFlag = 0;
    int m_nAutoCloseCount = 5;
    int m_nOpenFromWorklist = 0;
    int m_nAutoLoadingSeconds = 60;
    int m_nImageThumbnail = 0;
    int m_nUserValue = 0;
    CString m_strUserText;
    int m_nConfirmBeforeClose = 1;
    int m_nWarnNotAllViewed = 0;
    int m_nAutoCombine = 0;
    int m_nAddImageSeconds = 10;
    int m_nAddImageCheck = 0;
    int m_nCheckBeforeClosing = 0;
    int m_nLoadingCount = 0;
    int m_nCurrentMonitor = -1;
    VirtualMonitorFactory m_factory;

public:
    // Start-up: options and presets of the viewer configuration (completed where missing), one
    // viewer frame with one empty virtual monitor per monitor, the resize window's placement.
    void Initialize();
    // Writes the display mode into the configuration (saved when asked) and lays the open
    // studies out again; the current mode changes nothing.
    void SetDisplayMode(int mode, int save);
    void SetAdditionalImageCheck(int on, int seconds);
    RECT GetResizeRect() const { return m_resizeRect; }
    // The resize mode of the first monitor's viewer window: the configured rectangle, else the
    // one the user chose in the resize window, else 80 % of the monitor about its centre.
    void ShowResizeModeDialog();
    // The chosen rectangle, written as the resize setting; the window moves on the next toggle.
    void SetResizeRect(int left, int top, int right, int bottom);
    void ToggleResizeMode();
    RECT GetFirstMonitorRect() const;
    RECT GetChosenResizeRect() const { return m_chosenResizeRect; }
    int IsResized() const { return m_nResized; }
    // The rectangle the resize window starts on; empty without a first monitor.
    RECT ResizeDialogStartRect() const;
    const _DEMOGRAPHIC_FONTINFO& GetDemographicFont() const { return m_demographicFont; }

    // A study or one series opened from the study list while others are shown.
    void OpenWorklistStudies(CVDataStudyInfo* study);
    void OpenWorklistSeries(CVDataSeriesInfo* series);
    // New series of a shown study reach its monitors as series opened from the list.
    int AddSeriesToDisplay(CVDataStudyInfo* study, CVDataSeriesInfo* series);

    // Hanging protocols: the current protocol over all monitors; the book of dedicated functions
    // per study (Study Instance UID to function name).
    int ApplyHPInMonitorData(CString studyUID, CString name);
    const std::map<CString, CString>& GetDedicatedFunctions() const { return m_dedicatedFunctions; }
    void SetDedicatedFunction(const CString& studyUID, const CString& name) { m_dedicatedFunctions[studyUID] = name; }
    // Makes a protocol current for the study; 0 when none is found.
    int FindHangingProtocolForStudy(CVDataStudyInfo* study, int monitorCount, int monitor);
    // One digit per screen: the protocol's Screen_Layout, else the monitors' merge pattern.
    CString GetCurrentHPName();
    // The screen as it stands into a new protocol: each pane's unit properties kept first, then
    // the definition from the save dialog's choices, the screens and the display sets, each
    // into the module the protocol has. 1 when filled, 0 when no study is open.
    int SaveLayoutToHP(CVHP* protocol, const HPSaveChoices* choices);
    // The protocol's name and conditions, and one image set per virtual monitor showing data,
    // from the choices and what the monitors show; 1.
    int SaveHPDefinition(CVHPDefinitionModule* definition, CVHP* protocol, const HPSaveChoices* choices);
    // One screen definition per screen of the protocol that has a monitor; 1.
    int SaveHPScreenDefinition(CVHPEnvironmentModule* environment, CVHP* protocol);
    // The virtual monitors and their panes as display sets and image boxes; 1.
    int SaveHPDisplaySets(CVHPDisplayModule* display, CVHP* protocol);
    int GetSingleMonitorHPValue();
    void NotifyHostLayoutChanged(int flag);
    int IsAnyMonitorStillLoading();
    void RecountLoadingMonitors();
    int GetReservedFlag() const { return m_nReservedFlag; }
    // The protocol's data step from the start position: each virtual monitor gets what its
    // image set selects, by the protocol's own rules, or with a mode flag set the related exams
    // marked for display in turn or the current study's series in order.
    void ApplyHPData(CVDataStudyInfo* study, CVHP* protocol, int start, int relatedMode, int orderMode);
    // The virtual monitors from the start position get one placement each; 2.
    int ApplyDataMammoLayout(const std::vector<_MAMMO_PLACEMENT>& placements, int start);
    // Steps whose own work comes later: each notes its call.
    int ApplyFirstMammoPreset();
    // Finished image sets to the front, the newest kept, the answer's new series behind them.
    void PackImageSetsAfterAutoLoading(IXMLDOMNodePtr answer);
    static std::vector<IXMLDOMNodePtr> AnsweredSeriesOfStudy(IXMLDOMNodePtr answer, const CString& studyUID);
    void ShowAnsweredSeries(CVVirtualMonitor* monitor, IXMLDOMNodePtr element, IXMLDOMNodePtr rules);
    int SwitchToMultiPatientLayout(int moreMonitors);
    // Multi-patient mode after a study was opened: 2 when laid out, 0 outside the mode,
    // without a rule or without an opened study.
    int ApplyMultiPatientLayout();

private:
    // What differs between the open of a study and the change of display mode.
    struct MultiPatientRun {
        bool onModeChange = false;
        bool moreMonitors = false;
        int worklist = -1;
        int used = 0;
    };
    int LayOutStudiesPerMonitor(MultiPatientRun& run);
    bool ReadMultiPatientRule(bool& hideWorklist) const;
    int WorklistMonitorForMultiPatient(bool hideWorklist) const;
    bool IsMonitorFreeForStudy(int monitor);
    std::vector<int> AssignStudiesToMonitors(const MultiPatientRun& run, const std::vector<int>& free);
    void RebuildMultiPatientMonitors(const MultiPatientRun& run, const std::vector<int>& assigned,
                                     const std::vector<int>& rest, int active);
    int ProtocolFlagOf(const std::vector<int>& assigned) const;
    void ActivateMultiPatientMonitor(const MultiPatientRun& run, const std::vector<int>& assigned, int active);

public:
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
    // The series leaves the records (also of a related exam of that UID) and the display; 2.
    int RemoveSeriesFromDisplay(CString studyUID, CString seriesUID);
    // One digit per viewer frame: the physical monitors that frame spans.
    CString GetMonitorLayout();

private:
    // Image set n of a protocol saved from the screen, from the virtual monitor and its record.
    void SaveHPImageSet(CVHP& protocol, int n, const _HPSAVEISINFO& record, CVDataStudyInfo* current, CVHP* currentHP,
                        CVVirtualMonitor& monitor);
    // The screen groups of a protocol: the first screen of each and the study-list screen.
    struct HPGroups {
        CString screenLayout;
        std::vector<int> firstScreens;
        int worklistScreen = -1;
    };
    void KeepDedicatedFunctionBook();
    int AskStudyList(UINT request, const CString& name);
    int CountDedicated(const CString& name) const;
    bool BookHasValue(const CString& name) const;
    // 1 agreed, 0 refused by the study-list side.
    int BookStudyFunction(const CString& studyUID, const CString& name);
    // The protocol's screens over the monitors (all its screens when the count is -1).
    void MergeScreensOfHP(CVHP* protocol, HPGroups& groups, int screens = -1);
    void PlaceWorklistForHP(const HPGroups& groups);
    void BuildImageSetsOfHP(CVHP* protocol, const HPGroups& groups, int crosslink);
    // Where the walk over a protocol's display sets and boxes stands.
    struct HPBoxCursor {
        int displaySet = 0;
        int box = 0;
    };
    // One monitor's form: its panes numbered on from paneID, all of one image set and monitor.
    struct HPPaneSpot {
        int monitor = 0;
        int imageSet = 0;
        int paneID = 0;
    };
    // The panes and the record of the protocol's image set v; without a spot the panes keep the
    // protocol's own numbers, monitors and image sets.
    _IMAGESETINFO BuildImageSetOfHP(CVHP* protocol, int v, int crosslink, HPBoxCursor& cursor, HPPaneSpot* spot);
    void RefreshThumbnailsAfterHP(CVDataStudyInfo* study);
    void ReopenAddedThumbnails();
    CVVirtualMonitor* FindFreeVirtualMonitor(int monitor) const;
    void PlaceWorklistFor(int monitor);
    void OpenSeriesThumbnails(int monitor, CString studyUID, CVVirtualMonitor* receiver);
    void NotifyToolbarContainer();
    void RefreshToolbarButtons();
    void RefreshAdvancedThumbnails();
    int LayOutStudy(CVDataStudyInfo* study, const CString& optionSource, const CString& ruleName, int a, void* p);
    void CloseUnplacedExam();
    void ReadOpenMode(IXMLDOMNodePtr options, bool& dirty);
    void ReadOptionKeys(IXMLDOMNodePtr options);
    void ReadLayoutSetting(bool& dirty);
    void ReadDSPresets(IXMLDOMNodePtr layoutSetting, bool& dirty);
    void ReadDefaultLayout(IXMLDOMNodePtr layoutSetting, bool& dirty);
    void CreateMonitorFrames();
    void ReadResizeSetting();

    RECT m_resizeRect{0, 0, 0, 0};
    RECT m_chosenResizeRect{0, 0, 0, 0};
    std::unique_ptr<cvDemoFolder3DLoader> m_pDemoFolderLoader;
    RECT m_fullMonitorRect{0, 0, 0, 0};
    int m_nResized = 0;
    void MoveFirstMonitorTo(const RECT& rect);
    _DEMOGRAPHIC_FONTINFO m_demographicFont;
    int m_nSeriesBeforeStartUp = -1;

public:
    // The long layout commands: splitting and maximising monitors, mammography, captures.
    CVDataStudyInfo* GetActiveBaseStudy() override;
    // The study of the active virtual monitor's data unit, read under that monitor's lock;
    // null when it shows none.
    CVDataStudyInfo* GetCurrentViewObject();
    int SplitMonitor(const POINT* point, const _SPLITPRESETINFO* preset);
    void MaximiseVirtualMonitor(int index, const int* restoreOnly);
    void MaximiseByPane(CVWindowPane* pane, const int* expand);
    void RestoreDisplaySet(int index);
    // Command 8400: the preset's grid on the monitors of the exam under the cursor, each cell
    // given its exam by the cell's prior selector. Command 8403: one cell per placement. 2 when
    // laid out, 0 without a dedicated function, a grouped study, the mammography controller or
    // virtual monitors on the chosen monitors, -1 without the exam.
    int ApplyMammoLayoutPreset(const _MAMMO_LAYOUT_RECORD* record);
    int ApplyMammoLayout(const std::vector<_MAMMO_PLACEMENT>* placements, const _MAMMO_LAYOUT_RECORD* record);
    void ApplyDataMammoLayoutPreset(CVDataStudyInfo* exam, const _MAMMO_LAYOUT_RECORD* record, const CString& modality,
                                    int firstVM, int lastMonitor);
    // The screen of the current protocol's image set before its first one with a "MAMMO" box;
    // -1 when there is none.
    int FindScreenBeforeMammoBoxes();

private:
    struct MammoRange {
        int first = 0;
        int last = -1;
        int firstVM = -1;
        int lastVM = -1;
        int span = 1;
    };
    MammoRange FindMammoRange(int cursorMonitor, int used, int reserved, int span, int maxGap) const;
    void PlaceFramesForMammo(const CString& screens, int used, bool keepList);
    void ReleaseMammoRange(const MammoRange& range);
    void BuildMammoGrid(const MammoRange& range, const _MAMMO_LAYOUT_RECORD& record, IVMammoController& mammo,
                        const std::vector<CString>& properties);
    void ClearMammoThumbnails(int first, int last);
    CVDataStudyInfo* ChooseMammoExam(CVDataStudyInfo& shown);
    int DoMammoCommand(UINT id, void* p1, void* p2, void* p3);
    void SwitchMonitorUnit(const CString& name, const POINT& point);
    void StepMammoPriors(int direction, CString modality);
    int NextMammoExam(CVDataStudyInfo* current, const CString& shown, int direction, const CString& modality) const;
    CArrayWindowPane PanesOf(int index) const;
    void RefreshToolboxButtons(std::initializer_list<int> codes);
    void GivePaneIDs(CVVirtualMonitor* monitor, int index);
    void ChooseSplitExam(CVDataStudyInfo* current, int selector, const CString& filter, CString& study,
                         CString& series, int& openResult);
    bool IsAnyUnitLoading();
    void HideVirtualMonitor(CVVirtualMonitor* monitor, int index);
    void ReapplyCellLayout(CVVirtualMonitor* monitor);
    void SetSingleLayoutBoxes(int monitor, bool single);
    int ZoomOfMonitor(int monitor) const;
    void FillMonitor(CVVirtualMonitor* target, int monitor);
    void PlaceMaximisedPanes(CVVirtualMonitor* target, int index);
    void RedrawFrameOfMonitor(int monitor);
    void FillScoutImage(CVVirtualMonitor* monitor, _SCOUT_DATAINFO& record);
    void FillSeriesList(CVVirtualMonitor* monitor, CStringList* list);
    void ApplyToolbarPreset(CVToolboxDataManager* toolbox, const CString& preset);
    void ApplyToolbarContainer(CVToolboxDataManager* toolbox, const CString& modality);
    void AddRecentTool();
    bool IsEnhancedMonitor(int monitor) const;
    bool ShowEnhancedCell(CVVirtualMonitor* monitor, int index, CVDataStudyInfo* study);
    void ShowFirstImageOfCombined(CVVirtualMonitor* monitor, CVDataSeriesInfo* series);

public:
    // The tool the property set "OPTION" names as the default (12132); 10101 without one.
    unsigned int GetToolbarOptionValue() const;
    void DisableToolButton32833();
    CString GetDefaultCellLayout(CString modality, int monitorRows, int monitorColumns, int reserved) const;
    // Grabs the rectangle of the screen into the current capture set and the bitmap; 0 when
    // nothing was captured.
    int CaptureScreenRect(int kind, RECT area, CBitmap* bitmap);

private:
    int Capture(void* p1, void* p2, void* p3);
    RECT CaptureArea(int kind) const;
    int CapturePresentation(int kind);
    std::unique_ptr<CDcmObject> ActiveImageAttributes();
    void ShowCapturePresentation(const CString* studyUID);
    // How the monitor forms of the thumbnail reset differ.
    struct MonitorRelayout {
        bool showByRelatedExam = true;
        bool cineModes = false;
        bool notifyHost = false;
        bool byThumbnail = false;
        CString seriesUID;
        CString seriesKey;
    };
    int RelayMonitor(int monitor, const CString& studyUID, const MonitorRelayout& form, int notify);

public:
    int ResetThumbnailForRelatedExam(int monitor, CString studyUID, int notify);
    int ResetThumbnailNonActive(int monitor, CString studyUID, CString seriesUID, CString seriesKey, int notify);
    // The study of the monitor's frame while related exams are not opened with the current one;
    // 0 without a frame or while they are.
    int SetViewerFrameStudy(int monitor, CString studyKey);
    int HasHPInAnyMonitor();

private:

    // The capture-presentation dialog while it runs (command 8107).
    CVDlgCapturePresentation* m_pCapturePresentation = nullptr;

public:
    // Every virtual monitor starts its shown units again.
    void StartShowFUInAllMonitors();
    // Every virtual monitor stops its function units; 2.
    int StopFUsInAllMonitors(int which);
    // Non-zero when the value holds the pattern, both upper-cased: a pattern with "=" the whole
    // value (leading "=" removed), all of "+"-separated parts, any of ","-separated parts, else
    // the pattern; an empty pattern matches nothing.
    static int MatchSelectorPattern(CString pattern, CString value);
    // A description pattern, or the protocol manager's alias of that name standing for its list
    // of patterns; both empty match, an unknown alias does not.
    static int MatchDescriptionSelector(CString alias, CString pattern, CString value);
    // The study-level patterns: all empty match; without an alias any non-empty pattern matching
    // its value; with one, any of its patterns against the value its kind names.
    static int MatchStudySelectors(CString bodyPartPattern, CString requestPattern, CString descriptionPattern,
                                   CString alias, CString bodyPart, CString requestName, CString description);
    // The sequences a mammography protocol resets and chooses from; not owned, may be null.
    void SetMammoSequences(CVMammoHPSeqManager* sequences) { m_pMammoSequences = sequences; }

private:
    // Empties the book of dedicated functions, ending each distinct function once.
    void EndDedicatedFunctions();
    // The study's entry leaves the book; the last study of its function ends the function.
    void ForgetDedicatedFunctionOf(const CString& studyUID);
    // The pieces both layout restorers share.
    int FindWorklistScreen(const CString& screens) const;
    bool IsAcceptedScreenLayout(const CString& screens) const;
    void MergeScreens(const CString& screens, int worklist);
    int CheckedWorklistScreen(int worklist) const;
    void PlaceWorklistScreen(int worklist);
    void RestoreLayoutParam(CVPresentationStateAgent& agent, int protocolKey,
                            const StudyPresentationMap& presentation);
    IXMLDOMNodePtr RuleOfCurrentStudy() const;
    void RestoreToolbars(CVPresentationStateAgent* agent, int protocolKey, const CString& modality);
    void FinishLayoutRestore(const CString& studyUID, int worklist);
    void CloseExamsBeyondLimit();
    void OpenSavedImageSets(IXMLDOMNodePtr imageSets, int used, bool listOnOnlyScreen);
    void ApplyDefaultToolbars(CVToolboxDataManager* toolbox, const CString& modality);
    // Whether the restore could make its stored protocol current again.
    bool m_bRestoredHP = false;
    // The steps of laying one monitor out anew.
    void PrepareMammoSequencesOf(int monitor);
    int ReleaseMonitorForRelayout(int monitor);
    void ActivateAfterRelayout(int first);

    CVMammoHPSeqManager* m_pMammoSequences = nullptr;
    bool OpenDroppedStudy(const CVDataStudyInfo& study, int monitor);

public:
    // The image-set record of one default-layout cell: the rule's combine flag and a display set
    // of one "2D" cell that keeps the image set's own layout.
    static _IMAGESETINFO MakeDefaultCellImageSet(int combine);
    // The pane of one default-layout cell (thousandths of the monitor), shown with "2D".
    static _WINDOWPANE_INFO MakeDefaultCellPane(int id, int monitor, int imageSet, const RECT& cell,
                                                const CString& cellLayout);
    // Each series' modality (the study's when it was opened in mode 1), cut at "\" into trimmed
    // pieces, each followed by "|".
    static CString OpenedModalityList(CVDataStudyInfo* study);
    // Each series' modality as it stands, followed by "|".
    static CString SeriesModalityList(CVDataStudyInfo* study);

private:
    // The per-monitor layout steps work on the same records and helpers as the default layout.
    friend class CVLayoutManipulator;
    // The n-th (from 1) related exam older than the study whose first series has the study's
    // first modality, opened; null when there is none or it cannot be opened.
    CVDataStudyInfo* OpenOlderRelatedExam(CVDataStudyInfo* current, int n);

public:
    // The outcome of the medium's integrity check, kept for the views: 1 when the medium's
    // image folders changed since it was written, and the text that warns of it.
    void SetTamperFlag(int flag) { m_nTamperFlag = flag; }
    int GetTamperFlag() const { return m_nTamperFlag; }
    void SetWarningText(const CString& text) { m_strWarningText = text; }
    CString GetWarningText() const { return m_strWarningText; }

private:
    // The steps the refresh of shown data shares with automatic loading.
    std::vector<CString> MergeRefreshedData(const std::vector<IXMLDOMNodePtr>& series,
                                            const std::vector<IXMLDOMNodePtr>& instances);
    int ReloadMonitors(const std::vector<CVVirtualMonitor*>& monitors);
    void ReopenThumbnailsOf(const std::vector<CString>& studies);
    void SendRefreshedToMonitors();
    int FindWorklistFrameIndex() const;

    int m_nTamperFlag = 0;
    CString m_strWarningText;
};
