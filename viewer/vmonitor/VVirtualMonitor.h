// A virtual monitor: one numbered reading surface that the layout manager lays over one or more
// viewer frames. It owns the window panes of its layout records, one toolbar per block of panes,
// the function units that draw into the panes and the pane layout info, and it holds the data
// unit and the four keys of what it shows.
#pragma once

#include "api/framework/VDisplay.h"
#include "api/video/IVTimerObserver.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/Module.h"
#include "base/StringList.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/vmonitor/VVirtualMonitorInfo.h"
#include "xml/XMLDOMNode.h"

#include <map>
#include <memory>
#include <vector>

class CVCineTimer;
class CVDataInstanceInfo;
class CVDataStudyInfo;
class CVDataUnit;
class CMemFile;
class CVFunctionUnit;
class CVPresentationMap;
class CVPresentationStateAgent;
class CVWindowPane;
class CVWndVMToolBar;
class CWnd;
class IVRelationEntity;
struct _REBIND_FU_INFO;
struct _WINDOWPANE_INFO;

class HALVEX_EXPORT CVVirtualMonitor : public CVDisplay, public IVTimerObserver {
public:
    struct SyncInfoPair {
        int mode = 0;
        int a = 0;
        int b = 0;
    };
    struct SyncInfoValue {
        int mode = 0;
        double value = 0.0;
    };

    explicit CVVirtualMonitor(int monitorIndex);
    // Frees the collections' storage only; Destroy must have run before.
    ~CVVirtualMonitor() override;
    CVVirtualMonitor(const CVVirtualMonitor&) = delete;
    CVVirtualMonitor& operator=(const CVVirtualMonitor&) = delete;

    // The display slots.
    int Create(CWnd* parent) override;
    int Destroy() override;
    void ShowPane(int) override {}
    void ShowToolbars(int show) override;
    int IsDataKept() override;
    int SetValue(UINT id, void* in, void* extra) override;
    int GetValue(UINT id, void* out, void* in) override;
    virtual void SetActive(int active);
    virtual int StartFUs(int which);
    virtual int StopFUs(int which);
    virtual int StartViewedFUs();
    virtual int StopViewedFUs();
    // The near-line polling tick.
    void TimerProc(UINT id) override;
    // 2 when HSMStudyList.xml exists, else 0; a study it marks "Y" starts loading and ends
    // the polling.
    int OnPollTimer(UINT id);
    // The click-or-wheel synchronisation value of the configuration; 0, the kept value
    // unchanged, when it is not set.
    int ReadClickOrWheelSync();
    int GetSyncValue() const { return m_nSyncValue; }

    // The monitor number.
    int GetMonitorWnd() const { return m_nMonitorIndex; }
    virtual void SetMonitorIndex(int index) { m_nMonitorIndex = index; }
    // The pane layout info, made on first need.
    CVVirtualMonitorInfo& GetInfo();
    const CVVirtualMonitorInfo& GetInfo() const;
    // The frame id of the first layout entry, -1 without one.
    int GetFirstMonitor() const { return m_pInfo != nullptr ? m_pInfo->GetPaneID(0) : -1; }

    // Units, panes and toolbars anew from the monitor's pane records.
    virtual void RebuildPanes();
    void CreateToolbars(CWnd* parent);

    // The third argument is the sequence key, the fourth the dimension key, both ways.
    virtual void GetImageSetKeys(CString& study, CString& series, CString& sequence, CString& dimension);
    virtual void SetImageSetKeys(CString study, CString series, CString sequence, CString dimension);

    // Type 0 and 2 keep two integers (values), type 1 one real (value); the mode is the answer,
    // 0 for a record never set or another type.
    virtual int GetSyncInfo(int type, double* value, int* values);
    // The values are stored only when the mode is 1.
    virtual void SetSyncInfo(int type, int mode, double first, double second);
    void ClearSyncInfo();

    // 1 when the data is to be rebuilt for the key, 0 while the combined data keeps it.
    int CheckKeptKey(const CString& key);
    // Forgets the map when it is the one in use: its caller is about to free it.
    void CleanUpLayoutPS(CVPresentationMap* ps);
    int StopPollingTimer();
    // "L" 0, "R" 1, "B" 2 (any case, trailing blanks ignored), -1 for anything else.
    static int LateralityFromText(CString text);

    // Pane layout.
    // 0 without layout info.
    int BuildPaneLayout(CWnd* parent);
    int RebuildPaneLayout() { return BuildPaneLayout(nullptr); }
    virtual void RecalcLayout(int redraw);

    // Panes.
    virtual int GetPaneCount() { return static_cast<int>(m_arrPane.size()); }
    virtual CVWindowPane* GetPane(int index);
    virtual CVWindowPane* FindPaneOf(int paneKey);
    // The first pane whose unit has exactly that name.
    virtual CVWindowPane* FindPaneByFUName(CString name);
    // x, y in the client coordinates of the viewer frame with that frame id.
    virtual int HitTest(int x, int y, int frame);
    virtual void MovePanes(const RECT* rect);
    void ResetPanes();
    virtual int RedrawPanes();
    virtual int SetPanesBusy(int busy);
    virtual int IsLoadingFinished();
    virtual void SetLoadingStatus(int status);
    int GetLoadingStatus() const { return m_nLoadingStatus; }

    // Toolbars.
    virtual void EnableToolbars(int enable);
    virtual int RedrawToolbars();
    virtual void UpdateToolbars();
    void UpdateSequenceList(CString sequenceUID);
    // Empty for an index outside the toolbars.
    virtual CString GetToolbarName(int index);
    int GetToolbarCount() const { return static_cast<int>(m_arrToolBar.size()); }
    CVWndVMToolBar* GetToolbar(int index) const;

    // Function units.
    virtual CVFunctionUnit* FindFUByName(CString name);
    virtual CVFunctionUnit* FindFUByEntity(void* entity);
    int GetFUCount() const { return static_cast<int>(m_arrFU.size()); }
    CVFunctionUnit* GetFU(int index) const;
    virtual void ResetParamForChangingHP();
    // 0 when no unit has the name, else 2.
    int StopFU(CString name);
    int DeleteFUs();
    int Has3DFU();
    static bool Is2DFUName(const CString& name);
    static bool Is3DFUName(const CString& name);
    void SetFirstImageIndex(int index);
    virtual void SetImageDataToFU(int index);
    virtual void GetFirstImageIndex(int& first, int& second);
    void ResetFULayoutInfo();
    void ApplyFULayoutString(const CString& text);
    // The cell columns this monitor gets of a layout meant for its whole physical monitor (rows
    // pass through unchanged).
    int FitCellColumns(int rows, int columns);
    int MoveImageInCombine(void* instance);
    virtual void SetCurrentTool(int tool, int setSelected, int extra);
    void ResetDisplayParams();

    int IsToolbarHidden() const { return m_bToolbarHidden; }
    int IsShowToolbar() const { return m_bShowToolbar; }
    int GetSeriesIndex() const { return m_nSeriesIndex; }
    void SetSeriesIndex(int index) { m_nSeriesIndex = index; }
    CCriticalSection& GetLock() { return m_csLock; }

    // Data entry points and data of the monitor.
    // Has the data manager open the study's report, then shows the keys; 1.
    virtual int SetDataByStudyKey(CString study, CString series, CString dimension, CString sequence, int skip,
                                  int dataParam);
    // Shows the data reusing its layout presentation state; a series key equal to the study
    // UID shows the study's combined series; 1.
    virtual int SetDataFromLayoutPS(CString study, CString series, CString dimension, CString sequence, int dataParam);
    // Switches the unit from the layout state kept for the current key to the one kept for
    // the new key ("COMBINE" or a modality) and sends it the fitting cell layout; 0.
    virtual int SetCombinedData(CString unitName, CString newKey, int rows, int columns);
    // Empties the monitor: units stopped and deleted, panes reset, the data unit handed back
    // once; 1. Panes and toolbars stay.
    virtual int ReleaseData();
    // Forgets the stored presentation states; the data unit and units stay.
    virtual void DeleteData();
    // Lets the user choose the series to show combined: 0 when nothing changed or the choice
    // was cancelled, 2 (or the list entry's result) when new data was set.
    virtual int ChangeData();
    virtual CStringList* GetKeptKeys() { return m_arrKeptKey.GetCount() > 0 ? &m_arrKeptKey : nullptr; }
    virtual CVDataUnit* GetDataUnit() { return m_pDataUnit; }
    // Enhanced (dimension) mode: the monitor's frame had a special study type when the panes
    // were last laid out.
    virtual int IsDimensionMode() { return m_bToolbarHidden; }
    virtual int HasLayoutEntry() { return 1; }
    // Each shown unit's state under the prefix followed by its name.
    virtual void SaveFUPS(CString keyPrefix);
    virtual int LoadPS(CString /*studyKey*/, CStringList* /*keys*/, int /*flag*/) { return 0; }

protected:
    // Frees the layout presentation map unless the presentation-state manager holds it.
    void ReleaseLayoutPS();
    // A map the manager handed out: the monitor's until it is registered.
    void AdoptLayoutPS(CVPresentationMap* map);
    // A map the manager holds, or none; an own map in use before is freed.
    void BorrowLayoutPS(CVPresentationMap* map);
    void DestroyPollingTimer();
    void DestroyToolbars();
    void DestroyPanes();
    // The four sources in order; the plug-ins' start-up units only when asked.
    void CreateFUs(bool startupUnits);
    CVFunctionUnit* AddFU(const CString& name);
    // Takes the units out of the list first, so none is found while it is freed.
    void FreeFUs();
    std::unique_ptr<CVWindowPane> NewPane(int paneKey, CWnd* parent, int frame);
    CWnd* FrameOf(CWnd* parent, int frame) const;
    void MoveExpanded(CVWindowPane* pane, int redraw);
    // Commands 8303 (store set) and 8312.
    void SetExpandedPane(const void* record, int expand, bool store);
    // Commands 8200 and 8201, on the user-interface thread.
    void LoadingProgress(UINT id, int loadID, bool hasLoadID, int progress);

    int m_nDataParam = -1;
    // The layout presentation map in use: m_pOwnLayoutPS while it is the monitor's own (handed
    // out by the presentation-state manager), the manager's once SavePS has registered it.
    CVPresentationMap* m_pLayoutPS = nullptr;
    std::unique_ptr<CVPresentationMap> m_pOwnLayoutPS;
    int m_nKeptState = 0;
    CStringList m_arrKeptKey;
    int m_nMonitorIndex;
    int m_bShowToolbar = 1;
    CString m_strStudyUID;
    CString m_strSeriesKey;
    CString m_strDimensionKey;
    CString m_strSequenceKey;
    CVDataUnit* m_pDataUnit = nullptr;
    std::vector<std::unique_ptr<CVWindowPane>> m_arrPane;
    std::vector<std::unique_ptr<CVWndVMToolBar>> m_arrToolBar;
    std::unique_ptr<CVVirtualMonitorInfo> m_pInfo;
    CCriticalSection m_csLock;
    // Made by the unit manager, freed front to back in the order they were added.
    std::vector<std::unique_ptr<CVFunctionUnit>> m_arrFU;
    std::vector<CString> m_arrFUPSKey;
    int m_nSeriesIndex = -1;
    int m_bToolbarHidden = 0;
    std::unique_ptr<CVCineTimer> m_pPollTimer;
    int m_nSyncValue = 0;
    int m_bKeepSyncInfo = 0;
    std::unique_ptr<SyncInfoPair> m_pSyncInfo0;
    std::unique_ptr<SyncInfoValue> m_pSyncInfo1;
    std::unique_ptr<SyncInfoPair> m_pSyncInfo2;
    int m_nLoadingStatus = 0;
    // This monitor while it lives, for work queued to the user-interface thread.
    std::shared_ptr<CVVirtualMonitor*> m_pSelf = std::make_shared<CVVirtualMonitor*>(this);

    // --- Opening data: the entry points, CreateData and the switch of the function units.
public:
    void SetDataBySequence(CString studyUID, CString seriesKey, CString dimensionKey, int noVolume);
    void SetDataWithLayoutPS(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey, int skip,
                             int noVolume);
    void SetDataWithLayoutPSInCombine(CString studyUID, CString seriesKey, CVDataInstanceInfo* instance);
    void SetDataByKeys(CString studyUID, CString seriesKey);
    // 0 when no dimension can be found, else 2.
    virtual int SetDataByDimension(CString studyUID, CString dimensionUID, CString key3, CString key4, int number);
    void SetDataWithCellLayout(CString studyUID, CString seriesKey, CString dimensionKey, CVDataInstanceInfo* instance);
    // 1.
    virtual int SetDataWithCellLayoutEx(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey);
    // 0 when the list is missing or empty, else 2.
    int SetDataByKeyList(CString studyUID, CStringList* keys, int restoreUnitStates);
    // Opens only when an image of the requested laterality (0 left, 1 right) exists.
    void SetMammoData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey, int laterality);
    void CreateData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey, int skipUnitStates,
                    int refreshTool, CVDataInstanceInfo* firstInstance, CVDataUnit* dataUnit, int dataParam,
                    int noVolumeRequest);

    int ChangeSequence(CString sequence);
    void StartShowFU();
    // 1 when a shown unit uses the volume (or none is shown), else 0.
    int RebindFUs(const _REBIND_FU_INFO& info);
    void Rebind2DFUs(const _REBIND_FU_INFO& info);
    int Rebind3DFUs(const _REBIND_FU_INFO& info);
    // One previous unit name per current pane (empty for a new pane).
    void RefreshPaneFUs(const std::vector<CString>& previousNames, int previousCount);

    int DeleteImageSetPS(int deleteMap);
    CVPresentationMap* GetLayoutPS() const { return m_pLayoutPS; }
    const CString& GetStudyUID() const { return m_strStudyUID; }
    const CString& GetSeriesKey() const { return m_strSeriesKey; }
    int GetKeptState() const { return m_nKeptState; }
    const std::vector<CString>& GetFUPSKeys() const { return m_arrFUPSKey; }
    int GetDataParam() const { return m_nDataParam; }
    // The relation id of the unit's first view; -1 without one.
    static int GetFUViewID(CVFunctionUnit* unit);
    int GetActiveMonitorNumber() const;

private:
    void BindFUData(CVFunctionUnit* unit, CVDataUnit* data);
    void RestoreFUState(CVFunctionUnit* unit, const CString& key, int noLoad);
    void SaveFUState(CVFunctionUnit* unit, const CString& key);
    static void StopFUTraced(CVFunctionUnit* unit, LPCWSTR before, LPCWSTR after);
    void MarkVolumeSharingFUs();
    void UpdateScoutData();
    bool ShowStudyWithoutImages(CVDataStudyInfo* study);
    // A study still being brought near-line is polled: the timer's id, and its period after a
    // study is shown and after a stored state is restored.
    static constexpr UINT kPollTimerId = 9090;
    static constexpr UINT kNearLinePollMs = 2000;
    static constexpr UINT kRestoredNearLinePollMs = 1000;
    void StartPollingIfNearLine(CVDataStudyInfo* study, UINT period);
    void KeepDataUnit(const CString& dimension, CVDataInstanceInfo* firstInstance);
    int AskDataUnitMode(CVDataStudyInfo* study);
    void ApplyMultiFrameFolding(CVDataStudyInfo* study);
    void SortSeriesForMode(CVDataStudyInfo* study, int mode);
    void StoreDataUnitState(CVDataUnit* unit, const CString& seriesKey);
    void AdoptDataUnit(CVDataUnit* unit, CVDataInstanceInfo* firstInstance);
    void ReplaceData(CVDataStudyInfo* study, const CString& studyUID, const CString& seriesKey,
                     const CString& dimensionKey, const CString& sequenceKey, int skipUnitStates, int refreshTool,
                     CVDataInstanceInfo* firstInstance, CVDataUnit* dataUnit, int noVolumeRequest, int active);
    void CheckLayoutMap(int fresh);
    void NewLayoutMapFor(const CString& studyUID);
    void SendDefaultCellLayout(const CString& studyUID, const CString& seriesKey);
    void CreatePollTimer();
    int FirstImageIndexOf(CVDataInstanceInfo* instance) const;
    static bool HasImageOfLaterality(CVDataStudyInfo* study, const CString& seriesKey, int laterality);
    void AdaptPaneToRecord(int index, const _WINDOWPANE_INFO& record, bool fresh);
    // Commands 8211 (another key, through CreateData) and 8213 (another sequence).
    void ReopenForKey(const CString& key, const void* imageIndex, bool sequenceOnly);

public:
    // Data entry points the layout manager's steps call.
    // What the layout manager's split, maximise, mammography and default-layout steps ask.
    // Drops the layout presentation map and releases the rest as Destroy does.
    virtual void DeleteLayoutPS();
    // The panes follow this monitor's changed pane records, keeping the data (command 8306).
    void AdaptPanesToLayout();
    // The layout manager's form: keys without skipping unit states or the volume.
    virtual int SetDataWithLayoutPS(CString study, CString series, CString dimension, CString sequence)
    {
        SetDataWithLayoutPS(study, series, dimension, sequence, 0, 0);
        return 1;
    }
    // Its listed series keys, also while the list is empty (the hovered-series query fills it).
    virtual CStringList* GetKeptKeyList() { return &m_arrKeptKey; }

    // --- Saved screens and saved layouts.
    // Memory files by key: what the layout manager keeps for one saved screen.
    using CVStoredStates = std::map<CString, std::unique_ptr<CMemFile>>;
    // Writes the monitor record; registers the layout presentation map first. 1.
    int SavePS(CVPresentationStateAgent* agent);
    // Adds the volume parameters and the units' states; 0 when the monitor shows nothing.
    int SaveIS(CVStoredStates& map);
    // Rebuilds the monitor from a record: 1 with data, 0 without a study UID or series key.
    int LoadIS(CVPresentationStateAgent* agent);
    // The guarded forms: a failure answers 0 with its trace; a failed save leaves the map as
    // it was, a failed load leaves the monitor empty (2002).
    int LoadISWithException(CVPresentationStateAgent* agent);
    int DeleteImageSetPSWithException(int deleteMap);
    int SaveFUWithException(CVStoredStates& map);
    // Restarts the units with the stored states; 0 when the monitor shows nothing.
    int LoadFU(const CVStoredStates& map);
    void LoadFU2D(const CVStoredStates& map);
    void LoadFU3D(const CVStoredStates& map);
    void LoadFUOrg(const CVStoredStates& map);
    void LoadFUWithDemoFolder(IXMLDOMNodePtr node);
    void SaveDataUnitToDemoFolder(IXMLDOMNodePtr node);
    void SaveVolumeDataParam(IXMLDOMNodePtr node);
    void LoadVolumeDataParam(IXMLDOMNodePtr node);
    // Rebuilds panes, keys and data unit from a saved layout's element of this monitor.
    void OpenData(IXMLDOMNodePtr node);
    // The layout key of what is shown: "COMBINE", the series' modality, or empty.
    CString GetLayoutKey() const;

protected:
    // The data manipulator's answer for a related study that is not loaded (null: none, or a
    // study not migrated yet that the user would not wait for), its opening of a related exam
    // (-1: not opened), and the series the user chose to combine (1 for OK; every choice is
    // cancelled until the dialog exists).
    virtual IXMLDOMNodePtr RequestNewExam(const CString& studyKey, CVDataStudyInfo* current);
    virtual int OpenRelatedExam(int frame, int position);
    virtual int ChooseCombinedSeries(CStringList& keys);

private:
    CVFunctionUnit* PaneUnit(CVWindowPane* pane);
    // A unit's layout state between two record markers; false when the file holds none.
    static void SaveFramedLayoutInfo(CVFunctionUnit* unit, CMemFile* file);
    static bool LoadFramedLayoutInfo(CVFunctionUnit* unit, CMemFile* file);
    static bool SavesUnitOf(const CString& name);
    void TakeRegisteredLayoutPS();
    void RebuildPanesFromRecords();
    void RebuildToolbarsForKeys();
    CVDataUnit* CreateDataUnitFromPS(CVPresentationStateAgent* agent, int tag);
    void AttachPaneData(CVWindowPane* pane);
    void RequestVolumeFor(int viewID);
    void RestoreLayoutInfo(CVFunctionUnit* unit, const CString& name);
    void RestoreUnitState(CVFunctionUnit* unit, const CString& name, const CVStoredStates& map);
    void RestartUnits(const CVStoredStates& map, bool only2D, LPCWSTR start, LPCWSTR end);
    std::vector<IXMLDOMNodePtr> DemoFolderElements(IXMLDOMNodePtr node) const;
    void BindUnitsForDemoFolder(size_t count, bool twoD);
    void AddRequestedStudy(const CString& studyKey, CVDataStudyInfo* current);
    static bool AsksForSavedStudy(const CString& studyKey, const CVDataStudyInfo& current);
    CVDataStudyInfo* ReportedStudy();
    int CrossLinkFlag() const;
    // Commands 8208 (the monitor became the active one) and the scout step of 8209.
    void ActivateForScouts();
    void FollowActiveDataForScouts();
    void WakeUnitsAfterNearLine();
    CString CellLayoutNameOf(const CString& unitName, const CString& newKey);
    void SendCellLayout(CVFunctionUnit* unit, const CString& name, int restored, int rows, int columns);
};
