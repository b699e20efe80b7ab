// What every part of a virtual monitor shares: its number, the keys and data unit of what it
// shows, the kept keys, the layout presentation map, its panes, toolbars, function units and pane
// layout info, the synchronisation records and the near-line polling timer.
#pragma once

#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/StringList.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VVirtualMonitorInfo.h"

#include <map>
#include <memory>
#include <vector>

class CArrayWindowPane;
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

class HALVEX_EXPORT CVMonitorCore {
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

    CVMonitorCore(CVVirtualMonitor& monitor, int monitorIndex);
    ~CVMonitorCore();
    CVMonitorCore(const CVMonitorCore&) = delete;
    CVMonitorCore& operator=(const CVMonitorCore&) = delete;

    int IsDataKept();
    // The monitor's pane records of the layout parameter.
    CArrayWindowPane PaneRecords() const;
    int GetSyncValue() const { return m_nSyncValue; }
    // The monitor number.
    int GetMonitorWnd() const { return m_nMonitorIndex; }
    void SetMonitorIndex(int index) { m_nMonitorIndex = index; }
    // The pane layout info, made on first need.
    CVVirtualMonitorInfo& GetInfo();
    const CVVirtualMonitorInfo& GetInfo() const;
    // The frame id of the first layout entry, -1 without one.
    int GetFirstMonitor() const { return m_pInfo != nullptr ? m_pInfo->GetPaneID(0) : -1; }
    // The third argument is the sequence key, the fourth the dimension key, both ways.
    void GetImageSetKeys(CString& study, CString& series, CString& sequence, CString& dimension);
    void SetImageSetKeys(CString study, CString series, CString sequence, CString dimension);
    // Type 0 and 2 keep two integers (values), type 1 one real (value); the mode is the answer,
    // 0 for a record never set or another type.
    int GetSyncInfo(int type, double* value, int* values);
    // The values are stored only when the mode is 1.
    void SetSyncInfo(int type, int mode, double first, double second);
    void ClearSyncInfo();
    // 1 when the data is to be rebuilt for the key, 0 while the combined data keeps it.
    int CheckKeptKey(const CString& key);
    // Forgets the map when it is the one in use: its caller is about to free it.
    void CleanUpLayoutPS(CVPresentationMap* ps);
    int StopPollingTimer();
    // "L" 0, "R" 1, "B" 2 (any case, trailing blanks ignored), -1 for anything else.
    static int LateralityFromText(CString text);
    // Panes.
    int GetPaneCount() { return static_cast<int>(m_arrPane.size()); }
    int GetLoadingStatus() const { return m_nLoadingStatus; }
    int GetToolbarCount() const { return static_cast<int>(m_arrToolBar.size()); }
    int GetFUCount() const { return static_cast<int>(m_arrFU.size()); }
    int IsToolbarHidden() const { return m_bToolbarHidden; }
    int IsShowToolbar() const { return m_bShowToolbar; }
    int GetSeriesIndex() const { return m_nSeriesIndex; }
    void SetSeriesIndex(int index) { m_nSeriesIndex = index; }
    CCriticalSection& GetLock() { return m_csLock; }
    CStringList* GetKeptKeys() { return m_arrKeptKey.GetCount() > 0 ? &m_arrKeptKey : nullptr; }
    CVDataUnit* GetDataUnit() { return m_pDataUnit; }
    // Enhanced (dimension) mode: the monitor's frame had a special study type when the panes
    // were last laid out.
    int IsDimensionMode() { return m_bToolbarHidden; }
    int HasLayoutEntry() { return 1; }
    void DestroyPollingTimer();
    CVPresentationMap* GetLayoutPS() const { return m_pLayoutPS; }
    const CString& GetStudyUID() const { return m_strStudyUID; }
    const CString& GetSeriesKey() const { return m_strSeriesKey; }
    int GetKeptState() const { return m_nKeptState; }
    const std::vector<CString>& GetFUPSKeys() const { return m_arrFUPSKey; }
    int GetDataParam() const { return m_nDataParam; }
    // Its listed series keys, also while the list is empty (the hovered-series query fills it).
    CStringList* GetKeptKeyList() { return &m_arrKeptKey; }

    // A study still being brought near-line is polled: the timer's id, and its period after a
    // study is shown and after a stored state is restored.
    static constexpr UINT kPollTimerId = 9090;
    static constexpr UINT kNearLinePollMs = 2000;
    static constexpr UINT kRestoredNearLinePollMs = 1000;

    // The fields every part reads and writes; the core is the parts' common ground, so they are
    // open to them as they were to the monitor's own members.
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
    // The monitor while it lives, for work queued to the user-interface thread.
    std::shared_ptr<CVVirtualMonitor*> m_pSelf;
};
