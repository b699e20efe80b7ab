// A virtual monitor's function units: making them, finding, starting and stopping them, and what
// they do when the data shown changes (stop, save states, bind the new data unit, restore, start).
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

class HALVEX_EXPORT CVMonitorUnits {
public:
    CVMonitorUnits(CVVirtualMonitor& monitor, CVMonitorCore& core) : m_monitor(monitor), m_core(core) {}
    CVMonitorUnits(const CVMonitorUnits&) = delete;
    CVMonitorUnits& operator=(const CVMonitorUnits&) = delete;

    int StartFUs(int which);
    int StopFUs(int which);
    int StartViewedFUs();
    int StopViewedFUs();
    // Function units.
    CVFunctionUnit* FindFUByName(CString name);
    CVFunctionUnit* FindFUByEntity(void* entity);
    CVFunctionUnit* GetFU(int index) const;
    void ResetParamForChangingHP();
    // 0 when no unit has the name, else 2.
    int StopFU(CString name);
    int DeleteFUs();
    static bool Is2DFUName(const CString& name);
    static bool Is3DFUName(const CString& name);
    void SetFirstImageIndex(int index);
    void SetImageDataToFU(int index);
    void GetFirstImageIndex(int& first, int& second);
    void ApplyFULayoutString(const CString& text);
    int MoveImageInCombine(void* instance);
    // Each shown unit's state under the prefix followed by its name.
    void SaveFUPS(CString keyPrefix);
    // The four sources in order; the plug-ins' start-up units only when asked.
    void CreateFUs(bool startupUnits);
    CVFunctionUnit* AddFU(const CString& name);
    int ChangeSequence(CString sequence);
    void StartShowFU();
    // 1 when a shown unit uses the volume (or none is shown), else 0.
    int RebindFUs(const _REBIND_FU_INFO& info);
    void Rebind2DFUs(const _REBIND_FU_INFO& info);
    int Rebind3DFUs(const _REBIND_FU_INFO& info);
    // One previous unit name per current pane (empty for a new pane).
    void RefreshPaneFUs(const std::vector<CString>& previousNames, int previousCount);
    // The relation id of the unit's first view; -1 without one.
    static int GetFUViewID(CVFunctionUnit* unit);
    void UpdateScoutData();

    // Takes the units out of the list first, so none is found while it is freed.
    void FreeFUs();

private:
    void BindFUData(CVFunctionUnit* unit, CVDataUnit* data);
    void RestoreFUState(CVFunctionUnit* unit, const CString& key, int noLoad);
    void SaveFUState(CVFunctionUnit* unit, const CString& key);
    static void StopFUTraced(CVFunctionUnit* unit, LPCWSTR before, LPCWSTR after);
    void MarkVolumeSharingFUs();

    CVVirtualMonitor& m_monitor;
    CVMonitorCore& m_core;
};
