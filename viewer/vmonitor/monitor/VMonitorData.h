// What a virtual monitor shows: the entry points that open data by keys, the data unit made for
// them, the layout presentation map, releasing everything, the scout manager's reference, the
// near-line polling tick and switching a unit between a series and the combined study.
#pragma once

#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <map>
#include <memory>
#include <vector>

class CMemFile;
class CVCineTimer;
class CVDataInstanceInfo;
class CVDataStudyInfo;
class CVDataUnit;
class CVFunctionUnit;
class CVPresentationMap;
class CVPresentationStateAgent;
class CVWindowPane;
class CVWndVMToolBar;
class CWnd;
struct _REBIND_FU_INFO;
struct _WINDOWPANE_INFO;

class HALVEX_EXPORT CVMonitorData {
public:
    CVMonitorData(CVVirtualMonitor& monitor, CVMonitorCore& core) : m_monitor(monitor), m_core(core) {}
    CVMonitorData(const CVMonitorData&) = delete;
    CVMonitorData& operator=(const CVMonitorData&) = delete;

    // The near-line polling tick.
    void TimerProc(UINT id);
    // 2 when HSMStudyList.xml exists, else 0; a study it marks "Y" starts loading and ends
    // the polling.
    int OnPollTimer(UINT id);
    // The click-or-wheel synchronisation value of the configuration; 0, the kept value
    // unchanged, when it is not set.
    int ReadClickOrWheelSync();
    // Data entry points and data of the monitor.
    // Has the data manager open the study's report, then shows the keys; 1.
    int SetDataByStudyKey(CString study, CString series, CString dimension, CString sequence, int skip, int dataParam);
    // Shows the data reusing its layout presentation state; a series key equal to the study
    // UID shows the study's combined series; 1.
    int SetDataFromLayoutPS(CString study, CString series, CString dimension, CString sequence, int dataParam);
    // Switches the unit from the layout state kept for the current key to the one kept for
    // the new key ("COMBINE" or a modality) and sends it the fitting cell layout; 0.
    int SetCombinedData(CString unitName, CString newKey, int rows, int columns);
    // Empties the monitor: units stopped and deleted, panes reset, the data unit handed back
    // once; 1. Panes and toolbars stay.
    int ReleaseData();
    // Forgets the stored presentation states; the data unit and units stay.
    void DeleteData();
    // Lets the user choose the series to show combined: 0 when nothing changed or the choice
    // was cancelled, 2 (or the list entry's result) when new data was set.
    int ChangeData();
    int LoadPS(CString /*studyKey*/, CStringList* /*keys*/, int /*flag*/) { return 0; }
    // Frees the layout presentation map unless the presentation-state manager holds it.
    void ReleaseLayoutPS();
    // A map the manager holds, or none; an own map in use before is freed.
    void BorrowLayoutPS(CVPresentationMap* map);
    void SetDataBySequence(CString studyUID, CString seriesKey, CString dimensionKey, int noVolume);
    void SetDataWithLayoutPS(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey, int skip,
                             int noVolume);
    void SetDataWithLayoutPSInCombine(CString studyUID, CString seriesKey, CVDataInstanceInfo* instance);
    void SetDataByKeys(CString studyUID, CString seriesKey);
    // 0 when no dimension can be found, else 2.
    int SetDataByDimension(CString studyUID, CString dimensionUID, CString key3, CString key4, int number);
    void SetDataWithCellLayout(CString studyUID, CString seriesKey, CString dimensionKey, CVDataInstanceInfo* instance);
    // 1.
    int SetDataWithCellLayoutEx(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey);
    // 0 when the list is missing or empty, else 2.
    int SetDataByKeyList(CString studyUID, CStringList* keys, int restoreUnitStates);
    // Opens only when an image of the requested laterality (0 left, 1 right) exists.
    void SetMammoData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey, int laterality);
    void CreateData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey, int skipUnitStates,
                    int refreshTool, CVDataInstanceInfo* firstInstance, CVDataUnit* dataUnit, int dataParam,
                    int noVolumeRequest);
    int DeleteImageSetPS(int deleteMap);
    int GetActiveMonitorNumber() const;
    void StartPollingIfNearLine(CVDataStudyInfo* study, UINT period);
    // Data entry points the layout manager's steps call.
    // What the layout manager's split, maximise, mammography and default-layout steps ask.
    // Drops the layout presentation map and releases the rest as Destroy does.
    void DeleteLayoutPS();
    // The panes follow this monitor's changed pane records, keeping the data (command 8306).
    void AdaptPanesToLayout();
    // The layout manager's form: keys without skipping unit states or the volume.
    int SetDataWithLayoutPS(CString study, CString series, CString dimension, CString sequence)
    {
        m_monitor.SetDataWithLayoutPS(study, series, dimension, sequence, 0, 0);
        return 1;
    }
    int ChooseCombinedSeries(CStringList& keys);
    // Commands 8208 (the monitor became the active one) and the scout step of 8209.
    void ActivateForScouts();
    void FollowActiveDataForScouts();

private:
    // A map the manager handed out: the monitor's until it is registered.
    void AdoptLayoutPS(CVPresentationMap* map);
    bool ShowStudyWithoutImages(CVDataStudyInfo* study);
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
    int CrossLinkFlag() const;
    void WakeUnitsAfterNearLine();
    CString CellLayoutNameOf(const CString& unitName, const CString& newKey);
    void SendCellLayout(CVFunctionUnit* unit, const CString& name, int restored, int rows, int columns);

    CVVirtualMonitor& m_monitor;
    CVMonitorCore& m_core;
};
