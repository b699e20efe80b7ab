// How a virtual monitor builds its panes and toolbars from the pane records and takes them down.
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/monitor/VMonitorData.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"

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

// Builds a monitor's panes in a fixed order: the function units, then one pane for each record,
// joined to its unit by name, then the pane layout and the toolbars. Create does this under a
// given parent window, while RebuildPanes first clears the old keys and panes and lets FrameOf
// pick each frame. Destroy ends loading and stops the units before it removes the panes and the
// objects they refer to. The lists of panes, toolbars and units and the data unit pointer all live
// in the shared m_core, so the order of steps matters to each method that walks them.
int CVMonitorPanes::Create(CWnd* parent)
{
    m_monitor.GetInfo();
    const CArrayWindowPane records = m_core.PaneRecords();
    m_monitor.Units().CreateFUs(true);
    for (int k = 0; k < records.GetSize(); ++k) {
        const _WINDOWPANE_INFO record = records.GetAt(k);
        std::unique_ptr<CVWindowPane> pane = NewPane(record.Index, parent, record.ViewerFrmIndex);
        if (CVFunctionUnit* unit = m_monitor.FindFUByName(record.FUName))
            pane->SetFU(unit);
        m_core.m_arrPane.push_back(std::move(pane));
    }
    m_monitor.BuildPaneLayout(parent);
    m_monitor.CreateToolbars(parent);
    return 1;
}

// Starts over from the current records but keeps existing function units: CreateFUs gets true only
// when the unit list is empty. The data unit pointer is not touched here.
void CVMonitorPanes::RebuildPanes()
{
    m_monitor.Data().ReleaseLayoutPS();
    m_core.m_nKeptState = 0;
    m_core.m_strStudyUID.Empty();
    m_core.m_strSeriesKey.Empty();
    m_core.m_strDimensionKey.Empty();
    m_core.m_strSequenceKey.Empty();
    // Must come before DestroyPanes, because the tool is set by walking the panes.
    m_monitor.SetCurrentTool(0, 0, 0);
    DestroyPanes();
    m_monitor.GetInfo();
    const CArrayWindowPane records = m_core.PaneRecords();
    m_monitor.Units().CreateFUs(m_core.m_arrFU.empty());
    for (int k = 0; k < records.GetSize(); ++k) {
        const _WINDOWPANE_INFO record = records.GetAt(k);
        // The polling timer is a child of the first pane's view window, which goes now.
        m_core.DestroyPollingTimer();
        // The null parent makes FrameOf look the frame up by the record's ViewerFrmIndex. A record
        // whose unit is not found gets the kNoUnit state here, which Create does not set.
        std::unique_ptr<CVWindowPane> pane = NewPane(record.Index, nullptr, record.ViewerFrmIndex);
        if (CVFunctionUnit* unit = m_monitor.FindFUByName(record.FUName))
            pane->SetFU(unit);
        else
            pane->SetPaneState(CVWnd::kNoUnit);
        m_core.m_arrPane.push_back(std::move(pane));
    }
    m_monitor.BuildPaneLayout(nullptr);
    m_monitor.CreateToolbars(nullptr);
}

std::unique_ptr<CVWindowPane> CVMonitorPanes::NewPane(int paneKey, CWnd* parent, int frame)
{
    auto pane = std::make_unique<CVWindowPane>(&m_monitor);
    pane->SetPaneID(paneKey);
    pane->Create(FrameOf(parent, frame));
    return pane;
}

// A given parent wins over the frame number. Without a parent the result is null when there is no
// layout manager.
CWnd* CVMonitorPanes::FrameOf(CWnd* parent, int frame) const
{
    if (parent != nullptr)
        return parent;
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    return layout != nullptr ? layout->FindViewerFrame(frame) : nullptr;
}

void CVMonitorPanes::CreateToolbars(CWnd* parent)
{
    // Drops the old toolbars first, so that a repeated call does not leave two for one entry.
    DestroyToolbars();
    for (int entry = 0; entry < m_monitor.GetInfo().GetCount(); ++entry) {
        auto toolbar = std::make_unique<CVWndVMToolBar>(&m_monitor);
        toolbar->Create(L"VMTool", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                        FrameOf(parent, m_monitor.GetInfo().GetPaneID(entry)), 101);
        m_core.m_arrToolBar.push_back(std::move(toolbar));
    }
    m_monitor.ShowToolbars(1);
}

void CVMonitorPanes::DestroyToolbars()
{
    for (std::unique_ptr<CVWndVMToolBar>& toolbar : m_core.m_arrToolBar) {
        // The window is destroyed while its object still exists; a toolbar that never got a window
        // skips this.
        if (toolbar->GetSafeHwnd() != nullptr)
            toolbar->DestroyWindow();
        toolbar.reset();
    }
    m_core.m_arrToolBar.clear();
}

void CVMonitorPanes::DestroyPanes()
{
    std::vector<std::unique_ptr<CVWindowPane>> panes;
    // The list is emptied before the first pane goes, so code that walks m_arrPane during the
    // teardown finds no half-destroyed pane.
    panes.swap(m_core.m_arrPane);
    for (std::unique_ptr<CVWindowPane>& pane : panes) {
        pane->Destroy();
        pane.reset();
    }
}

int CVMonitorPanes::Destroy()
{
    m_monitor.Data().ReleaseLayoutPS();
    m_core.m_arrKeptKey.RemoveAll();
    m_core.DestroyPollingTimer();
    if (m_core.m_pDataUnit != nullptr) {
        if (CVDataSeriesInfo* series = m_core.m_pDataUnit->GetVolumeSeriesInfo()) {
            if (IVLoader* loader = vmonitorlookups::Loader())
                loader->CancelOrders(6, series, nullptr, nullptr);
            if (auto* data = static_cast<CVDataManager*>(vmonitorlookups::DataManager()))
                data->StartLoading(0);
        }
        // Still needs the panes, so it stands before DestroyPanes.
        m_monitor.SetCurrentTool(0, 1, 0);
    }
    for (const auto& unit : m_core.m_arrFU) {
        unit->Stop();
        unit->HideFU();
    }
    DestroyPanes();
    m_monitor.ResetDisplayParams();
    // The relation IDs are read from the units' views, so this has to run before DeleteFUs.
    if (CVRelationManager* relations = vmonitorlookups::RelationManager())
        for (const auto& unit : m_core.m_arrFU)
            if (CVView* view = unit->GetView(0))
                relations->DeleteRelation(view->GetRelationID());
    if (m_core.m_pDataUnit != nullptr) {
        if (IVDataManager* data = vmonitorlookups::DataManager())
            data->RemoveDataUnit(m_core.m_pDataUnit);
        // Cleared even when there is no data manager to remove the unit from.
        m_core.m_pDataUnit = nullptr;
    }
    m_monitor.DeleteFUs();
    DestroyToolbars();
    m_core.m_pInfo.reset();
    // The qualified name runs the CVDisplay version itself, not an override of it.
    m_monitor.CVDisplay::Destroy();
    return 1;
}
