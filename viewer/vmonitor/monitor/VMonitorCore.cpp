// The shared core of a virtual monitor: its pane layout info, keys, synchronisation records,
// kept keys and polling timer.
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVLoader.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/video/VCineTimer.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <memory>

// m_pSelf owns a small cell holding the monitor's address, not the monitor itself, so dropping its
// last copy does not delete the monitor.
CVMonitorCore::CVMonitorCore(CVVirtualMonitor& monitor, int monitorIndex)
    : m_nMonitorIndex(monitorIndex), m_pSelf(std::make_shared<CVVirtualMonitor*>(&monitor))
{
}

// Defined here because the header only forward-declares the pane, toolbar, unit and timer classes,
// and their unique_ptr members need the complete types to delete them.
CVMonitorCore::~CVMonitorCore() = default;

CArrayWindowPane CVMonitorCore::PaneRecords() const
{
    CArrayWindowPane records;
    // GetParam is handed the address of a local copy, so the core's own number cannot change
    // through it. Without a layout parameter the array comes back empty.
    int monitor = m_nMonitorIndex;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    return records;
}

CVVirtualMonitorInfo& CVMonitorCore::GetInfo()
{
    if (m_pInfo == nullptr)
        m_pInfo = std::make_unique<CVVirtualMonitorInfo>();
    return *m_pInfo;
}

const CVVirtualMonitorInfo& CVMonitorCore::GetInfo() const
{
    // Reading through a const core never creates the info; all such readers share this one empty
    // object until the other overload has made a real one.
    static const CVVirtualMonitorInfo empty;
    return m_pInfo != nullptr ? *m_pInfo : empty;
}

void CVMonitorCore::DestroyPollingTimer()
{
    if (m_pPollTimer == nullptr)
        return;
    // The timer is stopped while its window still exists, then the window goes, then the object.
    // The reset makes a second call do nothing.
    StopPollingTimer();
    if (m_pPollTimer->GetSafeHwnd() != nullptr)
        m_pPollTimer->DestroyWindow();
    m_pPollTimer.reset();
}

int CVMonitorCore::IsDataKept()
{
    // Every non-zero state counts as kept, whereas CheckKeptKey compares keys only in state 2.
    return m_nKeptState != 0 ? 1 : 0;
}

void CVMonitorCore::GetImageSetKeys(CString& study, CString& series, CString& sequence, CString& dimension)
{
    study = m_strStudyUID;
    series = m_strSeriesKey;
    sequence = m_strSequenceKey;
    dimension = m_strDimensionKey;
}

void CVMonitorCore::SetImageSetKeys(CString study, CString series, CString sequence, CString dimension)
{
    m_strStudyUID = study;
    m_strSeriesKey = series;
    m_strSequenceKey = sequence;
    m_strDimensionKey = dimension;
}

// The record is created on first use, even for a mode other than 1. Type 0 with mode 1 and values
// 3.7 and 5.0 stores 3 and 5, as the cast drops the fraction; a later call with mode 0 changes the
// mode and leaves 3 and 5 in place.
void CVMonitorCore::SetSyncInfo(int type, int mode, double first, double second)
{
    SyncInfoPair* pair = nullptr;
    switch (type) {
    case 0:
        if (m_pSyncInfo0 == nullptr)
            m_pSyncInfo0 = std::make_unique<SyncInfoPair>();
        pair = m_pSyncInfo0.get();
        break;
    case 1:
        if (m_pSyncInfo1 == nullptr)
            m_pSyncInfo1 = std::make_unique<SyncInfoValue>();
        // Type 1 has a record of its own kind, so it is filled here and returns before the shared
        // pair code; the second value is not used.
        m_pSyncInfo1->mode = mode;
        if (mode == 1)
            m_pSyncInfo1->value = first;
        return;
    case 2:
        if (m_pSyncInfo2 == nullptr)
            m_pSyncInfo2 = std::make_unique<SyncInfoPair>();
        pair = m_pSyncInfo2.get();
        break;
    default:
        return;
    }
    pair->mode = mode;
    if (mode == 1) {
        pair->a = static_cast<int>(first);
        pair->b = static_cast<int>(second);
    }
}

// Either pointer may be null. Type 1 writes only value; types 0 and 2 write only values, which
// must have room for two integers. For a record never set the outputs are left untouched.
int CVMonitorCore::GetSyncInfo(int type, double* value, int* values)
{
    const SyncInfoPair* pair = nullptr;
    switch (type) {
    case 0:
        pair = m_pSyncInfo0.get();
        break;
    case 1:
        if (m_pSyncInfo1 == nullptr)
            return 0;
        if (value != nullptr)
            *value = m_pSyncInfo1->value;
        return m_pSyncInfo1->mode;
    case 2:
        pair = m_pSyncInfo2.get();
        break;
    default:
        return 0;
    }
    if (pair == nullptr)
        return 0;
    if (values != nullptr) {
        values[0] = pair->a;
        values[1] = pair->b;
    }
    return pair->mode;
}

void CVMonitorCore::ClearSyncInfo()
{
    m_pSyncInfo0.reset();
    m_pSyncInfo1.reset();
    m_pSyncInfo2.reset();
}

// The check changes state. With A and B kept in state 2, B gives 0; C gives 1 and drops the state
// to 0, after which B gives 1 too. An empty key gives 1 but leaves the state alone.
int CVMonitorCore::CheckKeptKey(const CString& key)
{
    if (key.IsEmpty() || m_nKeptState != 2)
        return 1;
    for (POSITION position = m_arrKeptKey.GetHeadPosition(); position != nullptr;) {
        const CString& kept = m_arrKeptKey.GetNext(position);
        if (!kept.IsEmpty() && kept == key)
            return 0;
    }
    m_nKeptState = 0;
    return 1;
}

void CVMonitorCore::CleanUpLayoutPS(CVPresentationMap* ps)
{
    // Any map other than the one in use is ignored, so the current layout map survives the call.
    if (ps == nullptr || ps != m_pLayoutPS)
        return;
    ZeltoTraceEx(L"CleanUpLayoutPS in CVVirtualMonitor\n");
    // The caller frees the map it names.
    static_cast<void>(m_pOwnLayoutPS.release());
    // Cleared as well, since the pointer would dangle once the caller has freed the map.
    m_pLayoutPS = nullptr;
}

// Keeps the timer object, so it can be started again; the answer is 1 even when there is no timer.
int CVMonitorCore::StopPollingTimer()
{
    if (m_pPollTimer != nullptr)
        m_pPollTimer->StopTimer(kPollTimerId);
    return 1;
}

int CVMonitorCore::LateralityFromText(CString text)
{
    // Trims the function's own copy, and only at the end: "r " gives 1, but " R" gives -1.
    text.TrimRight();
    if (text.CompareNoCase(L"L") == 0)
        return 0;
    if (text.CompareNoCase(L"R") == 0)
        return 1;
    if (text.CompareNoCase(L"B") == 0)
        return 2;
    return -1;
}
