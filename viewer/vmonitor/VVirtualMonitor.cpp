#include "viewer/vmonitor/VVirtualMonitor.h"

#include "api/framework/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVLoader.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataUnit.h"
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

namespace vvirtualmonitor {

CArrayWindowPane PaneRecords(int monitor)
{
    CArrayWindowPane records;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    return records;
}

} // namespace vvirtualmonitor

CVVirtualMonitor::CVVirtualMonitor(int monitorIndex) : m_nMonitorIndex(monitorIndex) {}

CVVirtualMonitor::~CVVirtualMonitor()
{
    *m_pSelf = nullptr;
    // Destroy releases everything in order; what a caller left is freed here without the
    // services it would have told.
    DestroyPollingTimer();
    for (const auto& pane : m_arrPane)
        pane->ForgetFU();
    FreeFUs();
    DestroyPanes();
    DestroyToolbars();
    ClearSyncInfo();
    m_pInfo.reset();
}

CVVirtualMonitorInfo& CVVirtualMonitor::GetInfo()
{
    if (m_pInfo == nullptr)
        m_pInfo = std::make_unique<CVVirtualMonitorInfo>();
    return *m_pInfo;
}

const CVVirtualMonitorInfo& CVVirtualMonitor::GetInfo() const
{
    static const CVVirtualMonitorInfo empty;
    return m_pInfo != nullptr ? *m_pInfo : empty;
}

int CVVirtualMonitor::Create(CWnd* parent)
{
    GetInfo();
    const CArrayWindowPane records = vvirtualmonitor::PaneRecords(m_nMonitorIndex);
    CreateFUs(true);
    for (int k = 0; k < records.GetSize(); ++k) {
        const _WINDOWPANE_INFO record = records.GetAt(k);
        std::unique_ptr<CVWindowPane> pane = NewPane(record.Index, parent, record.ViewerFrmIndex);
        if (CVFunctionUnit* unit = FindFUByName(record.FUName))
            pane->SetFU(unit);
        m_arrPane.push_back(std::move(pane));
    }
    BuildPaneLayout(parent);
    CreateToolbars(parent);
    return 1;
}

void CVVirtualMonitor::RebuildPanes()
{
    ReleaseLayoutPS();
    m_nKeptState = 0;
    m_strStudyUID.Empty();
    m_strSeriesKey.Empty();
    m_strDimensionKey.Empty();
    m_strSequenceKey.Empty();
    SetCurrentTool(0, 0, 0);
    DestroyPanes();
    GetInfo();
    const CArrayWindowPane records = vvirtualmonitor::PaneRecords(m_nMonitorIndex);
    CreateFUs(m_arrFU.empty());
    for (int k = 0; k < records.GetSize(); ++k) {
        const _WINDOWPANE_INFO record = records.GetAt(k);
        // The polling timer is a child of the first pane's view window, which goes now.
        DestroyPollingTimer();
        std::unique_ptr<CVWindowPane> pane = NewPane(record.Index, nullptr, record.ViewerFrmIndex);
        if (CVFunctionUnit* unit = FindFUByName(record.FUName))
            pane->SetFU(unit);
        else
            pane->SetPaneState(CVWnd::kNoUnit);
        m_arrPane.push_back(std::move(pane));
    }
    BuildPaneLayout(nullptr);
    CreateToolbars(nullptr);
}

std::unique_ptr<CVWindowPane> CVVirtualMonitor::NewPane(int paneKey, CWnd* parent, int frame)
{
    auto pane = std::make_unique<CVWindowPane>(this);
    pane->SetPaneID(paneKey);
    pane->Create(FrameOf(parent, frame));
    return pane;
}

CWnd* CVVirtualMonitor::FrameOf(CWnd* parent, int frame) const
{
    if (parent != nullptr)
        return parent;
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    return layout != nullptr ? layout->FindViewerFrame(frame) : nullptr;
}

void CVVirtualMonitor::CreateFUs(bool startupUnits)
{
    CVFUManager* manager = vmonitorlookups::FUManager();
    if (manager == nullptr)
        return;
    if (startupUnits)
        for (int i = 0; i < manager->GetFUCount(); ++i) {
            const _FU_ENTITY entity = manager->GetFUEntityAt(i);
            if (entity.module != nullptr && entity.startupFlag != 0)
                AddFU(entity.name);
        }
    for (int i = 0; i < manager->GetAdditionalFUCount(); ++i) {
        const _FU_ENTITY entity = manager->GetAdditionalFUEntityAt(i);
        if (entity.module != nullptr && entity.startupFlag != 0 && FindFUByName(entity.name) == nullptr)
            AddFU(entity.name);
    }
    CString group;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kDedicatedSOLName, &m_nMonitorIndex, &group);
    int count = 0;
    std::unique_ptr<CString[]> names(manager->GetFUNamesByModality(group, count));
    for (int i = 0; i < count; ++i)
        if (manager->GetFUEntity(names[i]).module != nullptr && FindFUByName(names[i]) == nullptr)
            AddFU(names[i]);
    const CArrayWindowPane records = vvirtualmonitor::PaneRecords(m_nMonitorIndex);
    for (int k = 0; k < records.GetSize(); ++k) {
        const CString name = records.GetAt(k).FUName;
        if (!name.IsEmpty() && FindFUByName(name) == nullptr)
            AddFU(name);
    }
}

CVFunctionUnit* CVVirtualMonitor::AddFU(const CString& name)
{
    CVFUManager* manager = vmonitorlookups::FUManager();
    CVFunctionUnit* unit = manager != nullptr ? manager->CreateFU(name, static_cast<CVDisplay*>(this)) : nullptr;
    if (unit == nullptr)
        return nullptr;
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    unit->SetRelation(
        relations != nullptr ? relations->CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) : 0, 0);
    // The unit manager hands the new unit over.
    m_arrFU.emplace_back(unit);
    for (const auto& each : m_arrFU) {
        each->LinkFU(unit, 0);
        if (each.get() != unit)
            unit->LinkFU(each.get(), 0);
    }
    return unit;
}

void CVVirtualMonitor::CreateToolbars(CWnd* parent)
{
    DestroyToolbars();
    for (int entry = 0; entry < GetInfo().GetCount(); ++entry) {
        auto toolbar = std::make_unique<CVWndVMToolBar>(this);
        toolbar->Create(L"VMTool", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, FrameOf(parent, GetInfo().GetPaneID(entry)),
                        101);
        m_arrToolBar.push_back(std::move(toolbar));
    }
    ShowToolbars(1);
}

void CVVirtualMonitor::DestroyToolbars()
{
    for (std::unique_ptr<CVWndVMToolBar>& toolbar : m_arrToolBar) {
        if (toolbar->GetSafeHwnd() != nullptr)
            toolbar->DestroyWindow();
        toolbar.reset();
    }
    m_arrToolBar.clear();
}

void CVVirtualMonitor::DestroyPanes()
{
    std::vector<std::unique_ptr<CVWindowPane>> panes;
    panes.swap(m_arrPane);
    for (std::unique_ptr<CVWindowPane>& pane : panes) {
        pane->Destroy();
        pane.reset();
    }
}

void CVVirtualMonitor::DestroyPollingTimer()
{
    if (m_pPollTimer == nullptr)
        return;
    StopPollingTimer();
    if (m_pPollTimer->GetSafeHwnd() != nullptr)
        m_pPollTimer->DestroyWindow();
    m_pPollTimer.reset();
}

int CVVirtualMonitor::Destroy()
{
    ReleaseLayoutPS();
    m_arrKeptKey.RemoveAll();
    DestroyPollingTimer();
    if (m_pDataUnit != nullptr) {
        if (CVDataSeriesInfo* series = m_pDataUnit->GetVolumeSeriesInfo()) {
            if (IVLoader* loader = vmonitorlookups::Loader())
                loader->CancelOrders(6, series, nullptr, nullptr);
            if (auto* data = static_cast<CVDataManager*>(vmonitorlookups::DataManager()))
                data->StartLoading(0);
        }
        SetCurrentTool(0, 1, 0);
    }
    for (const auto& unit : m_arrFU) {
        unit->Stop();
        unit->HideFU();
    }
    DestroyPanes();
    ResetDisplayParams();
    if (CVRelationManager* relations = vmonitorlookups::RelationManager())
        for (const auto& unit : m_arrFU)
            if (CVView* view = unit->GetView(0))
                relations->DeleteRelation(view->GetRelationID());
    if (m_pDataUnit != nullptr) {
        if (IVDataManager* data = vmonitorlookups::DataManager())
            data->RemoveDataUnit(m_pDataUnit);
        m_pDataUnit = nullptr;
    }
    DeleteFUs();
    DestroyToolbars();
    m_pInfo.reset();
    CVDisplay::Destroy();
    return 1;
}

int CVVirtualMonitor::IsDataKept()
{
    return m_nKeptState != 0 ? 1 : 0;
}

void CVVirtualMonitor::GetImageSetKeys(CString& study, CString& series, CString& sequence, CString& dimension)
{
    study = m_strStudyUID;
    series = m_strSeriesKey;
    sequence = m_strSequenceKey;
    dimension = m_strDimensionKey;
}

void CVVirtualMonitor::SetImageSetKeys(CString study, CString series, CString sequence, CString dimension)
{
    m_strStudyUID = study;
    m_strSeriesKey = series;
    m_strSequenceKey = sequence;
    m_strDimensionKey = dimension;
}

void CVVirtualMonitor::SetSyncInfo(int type, int mode, double first, double second)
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

int CVVirtualMonitor::GetSyncInfo(int type, double* value, int* values)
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

void CVVirtualMonitor::ClearSyncInfo()
{
    m_pSyncInfo0.reset();
    m_pSyncInfo1.reset();
    m_pSyncInfo2.reset();
}

int CVVirtualMonitor::CheckKeptKey(const CString& key)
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

void CVVirtualMonitor::CleanUpLayoutPS(CVPresentationMap* ps)
{
    if (ps == nullptr || ps != m_pLayoutPS)
        return;
    ZeltoTraceEx(L"CleanUpLayoutPS in CVVirtualMonitor\n");
    // The caller frees the map it names.
    static_cast<void>(m_pOwnLayoutPS.release());
    m_pLayoutPS = nullptr;
}

int CVVirtualMonitor::StopPollingTimer()
{
    if (m_pPollTimer != nullptr)
        m_pPollTimer->StopTimer(kPollTimerId);
    return 1;
}

int CVVirtualMonitor::LateralityFromText(CString text)
{
    text.TrimRight();
    if (text.CompareNoCase(L"L") == 0)
        return 0;
    if (text.CompareNoCase(L"R") == 0)
        return 1;
    if (text.CompareNoCase(L"B") == 0)
        return 2;
    return -1;
}
