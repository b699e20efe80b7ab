// The virtual monitors of one monitor brought in line with its image-set layout.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/render2d/VWnd.h"

#include <vector>

namespace vlayoutmanagermonitors {

int CellCount(CVParamLayout& param, int monitor)
{
    CString name;
    param.GetParam(CVParamLayout::kISLayoutName, 0, &monitor, &name);
    const int cells = param.GetISPresetCellCount(name);
    return cells > 0 ? cells : 1;
}

} // namespace vlayoutmanagermonitors

void CVLayoutMonitors::CreateLayoutInMonitor(int monitor)
{
    if (m_core.m_pParamLayout == nullptr || monitor < 0)
        return;
    CVLayoutLockGuard guard(m_manager, false);
    ZeltoTraceEx(L"CreateLayoutInMonitor Start\n");
    std::vector<std::unique_ptr<CVVirtualMonitor>> own;
    for (int p = m_manager.GetVirtualMonitorCount() - 1; p >= 0; --p) {
        std::unique_ptr<CVVirtualMonitor>& candidate = m_core.m_virtualMonitors[static_cast<size_t>(p)];
        if (candidate->GetFirstMonitor() < monitor)
            break;
        if (candidate->GetFirstMonitor() == monitor) {
            own.insert(own.begin(), std::move(candidate));
            m_core.m_virtualMonitors.erase(m_core.m_virtualMonitors.begin() + p);
        }
    }
    int position = 0;
    for (int m = 0; m < monitor; ++m)
        position += vlayoutmanagermonitors::CellCount(*m_core.m_pParamLayout, m);
    const int cells = vlayoutmanagermonitors::CellCount(*m_core.m_pParamLayout, monitor);
    while (static_cast<int>(own.size()) > cells) {
        const std::unique_ptr<CVVirtualMonitor> surplus = std::move(own.back());
        own.pop_back();
        surplus->Destroy();
    }
    for (int k = 0; k < cells; ++k) {
        std::unique_ptr<CVVirtualMonitor> cell;
        if (k < static_cast<int>(own.size())) {
            cell = std::move(own[static_cast<size_t>(k)]);
            cell->RebuildPanes();
            cell->SetPanesBusy(1);
            cell->RedrawToolbars();
        } else {
            cell = m_core.NewVirtualMonitor(position);
            cell->GetInfo().SetMonitors({monitor});
            cell->Create(m_manager.GetViewerFrame(monitor));
            cell->SetPanesBusy(1);
            cell->RecalcLayout(0);
            cell->RedrawToolbars();
            cell->RedrawPanes();
        }
        const int insertAt =
            position < m_manager.GetVirtualMonitorCount() ? position : m_manager.GetVirtualMonitorCount();
        m_core.InsertVirtualMonitor(insertAt, std::move(cell));
        ++position;
    }
    for (int p = 0; p < m_manager.GetVirtualMonitorCount(); ++p) {
        CVVirtualMonitor* each = m_core.m_virtualMonitors[static_cast<size_t>(p)].get();
        each->SetMonitorIndex(p);
        if (p < position)
            continue;
        ZeltoTraceEx(L"CreateLayoutInMonitor VM Start\n");
        each->StartFUs(-1);
        ZeltoTraceEx(L"CreateLayoutInMonitor VM End\n");
    }
    ZeltoTraceEx(L"CreateLayoutInMonitor End\n");
}

// Each new virtual monitor gets the position number of its list place.
int CVLayoutMonitors::AddDefaultMonitorLayouts(int count, int first)
{
    if (first >= count || first < 0 || m_core.m_pParamLayout == nullptr)
        return 0;
    CVLayoutLockGuard guard(m_manager, false);
    int paneID = 0;
    int existing = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &existing, nullptr);
    for (int v = 0; v < existing; ++v) {
        int panes = 0;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kPaneCount, 0, &panes, &v);
        paneID += panes;
    }
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CString studyUID = data != nullptr ? data->GetCurrentStudyUID() : CString();
    const int after = existing + count - first;
    for (int monitor = first; monitor < count; ++monitor) {
        const int position = existing + monitor - first;
        CString name = L"1 X 1";
        int index = monitor;
        int link = 0;
        m_core.m_pParamLayout->SetParam(CVParamLayout::kISLayoutName, 0, &index, &name);
        m_core.m_pParamLayout->SetParam(CVParamLayout::kMonitorCrossLink, 0, &index, &link);
        m_core.m_pParamLayout->SetParam(CVParamLayout::kAppendVirtualMonitor, 0, nullptr, nullptr);
        _WINDOWPANE_INFO pane;
        pane.ViewerFrmIndex = monitor;
        pane.ImageSetIndex = position;
        pane.DisplaySetIndex = position;
        pane.Index = paneID++;
        pane.SetRatio(0.0, 1.0, 0.0, 1.0);
        pane.Show = 1;
        pane.FUName = L"2D";
        pane.FUProperty = L"<FU_Property/>";
        m_core.m_pParamLayout->SetParam(CVParamLayout::kAddPane, 0, &pane, nullptr);
        if (m_manager.GetVirtualMonitorCount() < after) {
            CVVirtualMonitor* cell =
                m_manager.AddVirtualMonitor(m_core.NewVirtualMonitor(m_manager.GetVirtualMonitorCount()));
            cell->GetInfo().SetMonitors({monitor});
            cell->Create(m_manager.GetViewerFrame(monitor));
            cell->SetPanesBusy(1);
            cell->RecalcLayout(0);
            cell->RedrawToolbars();
            if (CVWindowPane* firstPane = cell->GetPane(0))
                firstPane->Redraw();
            cell->SetDataByStudyKey(studyUID, L"", L"", L"", 0, -1);
            cell->SetImageSetKeys(studyUID, L"", L"", L"");
            cell->SetLoadingStatus(CVWnd::kNoImage);
        } else if (CVVirtualMonitor* cell = m_manager.GetVirtualMonitor(position)) {
            cell->RebuildPanes();
            cell->SetPanesBusy(1);
            cell->RedrawToolbars();
            cell->SetDataByStudyKey(studyUID, L"", L"", L"", 0, -1);
        }
    }
    return 2;
}

void CVLayoutMonitors::ResetVMDisplaySet(int position)
{
    CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(position);
    if (monitor == nullptr || m_core.m_pParamLayout == nullptr)
        return;
    m_core.m_pParamLayout->SetParam(CVParamLayout::kLaidOutMonitor, 0, &position, nullptr);
    if (CVFunctionUnit* unit = monitor->FindFUByName(L"2D")) {
        int pair[2] = {1, 1};
        int flag = 1;
        unit->SetValue(corbant::kUnitLayout, pair, &flag);
    }
    monitor->SetValue(corbant::kLayoutRestoreDisplaySet, nullptr, nullptr);
    for (int v = position + 1; v < m_manager.GetVirtualMonitorCount(); ++v) {
        CArrayWindowPane panes;
        m_core.m_pParamLayout->GetParam(CVParamLayout::kPanes, 0, &panes, &v);
        CVVirtualMonitor* behind = m_manager.GetVirtualMonitor(v);
        for (int p = 0; p < behind->GetPaneCount() && p < panes.GetSize(); ++p)
            if (CVWindowPane* pane = behind->GetPane(p))
                pane->SetPaneID(panes.GetAt(p).Index);
    }
}

void CVLayoutMonitors::CleanUpLayoutPS(CVPresentationMap* map)
{
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->CleanUpLayoutPS(map);
}
