// A virtual monitor: one numbered reading surface that the layout manager lays over one or more
// viewer frames. It owns the window panes of its layout records, one toolbar per block of panes,
// the function units that draw into the panes and the pane layout info, and it holds the data
// unit and the four keys of what it shows. The work is done by its parts (viewer/vmonitor/monitor):
// the shared core, the panes and toolbars, the function units, the data it shows and its saved
// states; the operations here hand the call to the part, and the rest is reached through the
// part's accessor.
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

class CVDataInstanceInfo;
class CVDataStudyInfo;
class CVDataUnit;
class CMemFile;
class CVFunctionUnit;
class CVMonitorCore;
class CVMonitorData;
class CVMonitorPanes;
class CVMonitorStates;
class CVMonitorUnits;
class CVPresentationMap;
class CVPresentationStateAgent;
class CVWindowPane;
class CWnd;
struct _REBIND_FU_INFO;

class HALVEX_EXPORT CVVirtualMonitor : public CVDisplay, public IVTimerObserver {
public:
    // Memory files by key: what the layout manager keeps for one saved screen.
    using CVStoredStates = std::map<CString, std::unique_ptr<CMemFile>>;

    explicit CVVirtualMonitor(int monitorIndex);
    // Frees the collections' storage only; Destroy must have run before.
    ~CVVirtualMonitor() override;
    CVVirtualMonitor(const CVVirtualMonitor&) = delete;
    CVVirtualMonitor& operator=(const CVVirtualMonitor&) = delete;

    CVMonitorCore& Core() const { return *m_core; }
    CVMonitorPanes& Panes() const { return *m_panes; }
    CVMonitorUnits& Units() const { return *m_units; }
    CVMonitorData& Data() const { return *m_data; }
    CVMonitorStates& States() const { return *m_states; }

    // The display slots.
    int Create(CWnd* parent) override;
    int Destroy() override;
    void ShowToolbars(int show) override;
    int IsDataKept() override;
    int SetValue(UINT id, void* in, void* extra) override;
    int GetValue(UINT id, void* out, void* in) override;
    virtual void SetActive(int active);
    virtual int StartFUs(int which);
    virtual int StopFUs(int which);
    // The near-line polling tick.
    void TimerProc(UINT id) override;
    // 2 when HSMStudyList.xml exists, else 0; a study it marks "Y" starts loading and ends
    // the polling.
    int OnPollTimer(UINT id);
    // The click-or-wheel synchronisation value of the configuration; 0, the kept value
    // unchanged, when it is not set.
    int ReadClickOrWheelSync();
    // The monitor number.
    int GetMonitorWnd() const;
    virtual void SetMonitorIndex(int index);
    // The pane layout info, made on first need.
    CVVirtualMonitorInfo& GetInfo();
    const CVVirtualMonitorInfo& GetInfo() const;
    // The frame id of the first layout entry, -1 without one.
    int GetFirstMonitor() const;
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
    int RebuildPaneLayout();
    virtual void RecalcLayout(int redraw);
    // Panes.
    virtual int GetPaneCount();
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
    // Toolbars.
    virtual void EnableToolbars(int enable);
    virtual int RedrawToolbars();
    virtual void UpdateToolbars();
    void UpdateSequenceList(CString sequenceUID);
    // Empty for an index outside the toolbars.
    virtual CString GetToolbarName(int index);
    // Function units.
    virtual CVFunctionUnit* FindFUByName(CString name);
    virtual CVFunctionUnit* FindFUByEntity(void* entity);
    virtual void ResetParamForChangingHP();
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
    virtual CStringList* GetKeptKeys();
    virtual CVDataUnit* GetDataUnit();
    // Enhanced (dimension) mode: the monitor's frame had a special study type when the panes
    // were last laid out.
    virtual int IsDimensionMode();
    // Each shown unit's state under the prefix followed by its name.
    virtual void SaveFUPS(CString keyPrefix);
    virtual int LoadPS(CString /*studyKey*/, CStringList* /*keys*/, int /*flag*/);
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
    // Data entry points the layout manager's steps call.
    // What the layout manager's split, maximise, mammography and default-layout steps ask.
    // Drops the layout presentation map and releases the rest as Destroy does.
    virtual void DeleteLayoutPS();
    // The panes follow this monitor's changed pane records, keeping the data (command 8306).
    void AdaptPanesToLayout();
    // The layout manager's form: keys without skipping unit states or the volume.
    virtual int SetDataWithLayoutPS(CString study, CString series, CString dimension, CString sequence);
    // Its listed series keys, also while the list is empty (the hovered-series query fills it).
    virtual CStringList* GetKeptKeyList();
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

protected:
    // The data manipulator's answer for a related study that is not loaded (null: none, or a
    // study not migrated yet that the user would not wait for), its opening of a related exam
    // (-1: not opened), and the series the user chose to combine (1 for OK; every choice is
    // cancelled until the dialog exists).
    virtual IXMLDOMNodePtr RequestNewExam(const CString& studyKey, CVDataStudyInfo* current);
    virtual int OpenRelatedExam(int frame, int position);
    virtual int ChooseCombinedSeries(CStringList& keys);

private:
    // They call the hooks above.
    friend class CVMonitorData;
    friend class CVMonitorStates;

    std::unique_ptr<CVMonitorCore> m_core;
    std::unique_ptr<CVMonitorPanes> m_panes;
    std::unique_ptr<CVMonitorUnits> m_units;
    std::unique_ptr<CVMonitorData> m_data;
    std::unique_ptr<CVMonitorStates> m_states;
};
