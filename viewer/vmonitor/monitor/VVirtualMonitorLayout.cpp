// The pane layout of a virtual monitor: entries from its pane records, and the placement of
// its panes and toolbars, normal, with an expanded pane or over a frame it is maximised on.
#include "viewer/vmonitor/monitor/VMonitorPanes.h"

#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"

namespace vvirtualmonitorlayout {

bool IsEmpty(const RECT& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

} // namespace vvirtualmonitorlayout

int CVMonitorPanes::BuildPaneLayout(CWnd* parent)
{
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    if (m_core.m_pInfo == nullptr || layout == nullptr)
        return 0;
    CArrayWindowPane records;
    int monitor = m_core.m_nMonitorIndex;
    layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    // Without records the frames the layout manager named stay, so that it still finds the
    // monitor by its frame; they hold no pane.
    if (records.GetSize() > 0)
        m_core.m_pInfo->RemoveAll();
    for (int k = 0; k < records.GetSize(); ++k)
        m_core.m_pInfo->AddPane(records.GetAt(k));
    int firstFrame = records.GetSize() > 0 ? records.GetAt(0).ViewerFrmIndex : m_core.m_pInfo->GetPaneID(0);
    const int zoom = vmonitorlookups::ZoomPercentOf(FrameOf(parent, firstFrame));
    layout->GetParam(CVParamLayout::kVMTitlebars, &m_core.m_bShowToolbar, nullptr);
    CString preset;
    layout->GetParam(CVParamLayout::kLayoutExtra, &firstFrame, &preset);
    m_core.m_bToolbarHidden = preset.IsEmpty() ? 0 : 1;
    m_core.m_pInfo->CalcRects(*layout, zoom, m_core.m_bToolbarHidden != 0 ? 0 : m_core.m_bShowToolbar);
    return 1;
}

void CVMonitorPanes::RecalcLayout(int redraw)
{
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    if (layout == nullptr)
        return;
    int monitor = m_core.m_nMonitorIndex;
    int expandedKey = -1;
    layout->GetParam(CVParamLayout::kExpandedPane, &expandedKey, &monitor);
    _WINDOWPANE_INFO expanded;
    const bool expandedFound =
        expandedKey != -1 && layout->GetParam(CVParamLayout::kPaneRecord, &expanded, &expandedKey) == 2;
    m_monitor.BuildPaneLayout(nullptr);
    int firstFrame = m_monitor.GetInfo().GetPaneID(0);
    int maximised = -1;
    layout->GetParam(CVParamLayout::kExpandedVirtualMonitor, &maximised, &firstFrame);
    int maximisedFrame = -1;
    if (maximised != -1) {
        _WINDOWPANE_INFO first;
        if (layout->GetParam(CVParamLayout::kFirstPane, &first, &maximised) == 2)
            maximisedFrame = first.ViewerFrmIndex;
    }
    if (maximised >= 0 && maximised == m_core.m_nMonitorIndex)
        m_monitor.GetInfo().FitRectsToFrame(*layout);
    CArrayWindowPane records;
    layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    m_monitor.ShowToolbars(0);
    for (const auto& pane : m_core.m_arrPane)
        pane->Move(RECT{0, 0, 0, 0}, 0);
    const int expandedOwn = expandedFound && expanded.ImageSetIndex == m_core.m_nMonitorIndex ? 1 : 0;
    const int expandedFrame = expandedFound ? expanded.ViewerFrmIndex : -1;
    for (int k = 0; k < records.GetSize() && k < m_monitor.GetPaneCount(); ++k) {
        CVWindowPane* pane = m_core.m_arrPane[static_cast<size_t>(k)].get();
        const _WINDOWPANE_INFO record = records.GetAt(k);
        if (expandedKey == -1) {
            if (maximised != -1 && firstFrame == maximisedFrame && maximised != m_core.m_nMonitorIndex)
                continue;
        } else if (record.Index == expandedKey && expandedOwn != 0 &&
                   (maximised == -1 || maximised == m_core.m_nMonitorIndex)) {
            MoveExpanded(pane, redraw);
            continue;
        } else if (expandedOwn != 0 || (maximised != -1 && firstFrame == expandedFrame)) {
            pane->ShowPane(0);
            pane->Redraw();
            continue;
        }
        pane->Move(m_monitor.GetInfo().MapRatio(0, record), redraw);
        m_monitor.ShowToolbars(1);
    }
}

void CVMonitorPanes::MoveExpanded(CVWindowPane* pane, int redraw)
{
    const RECT area = m_monitor.GetInfo().GetPaneRect(0);
    const RECT strip = m_monitor.GetInfo().GetToolbarRect(0);
    // Without a toolbar strip its bottom is 0, which would pull the pane to the frame's top.
    const LONG top = vvirtualmonitorlayout::IsEmpty(strip) ? area.top : strip.bottom;
    if (!m_core.m_arrToolBar.empty() && m_core.m_arrToolBar[0]->GetSafeHwnd() != nullptr)
        m_core.m_arrToolBar[0]->MoveWindow(&strip, FALSE);
    pane->Move(RECT{area.left, top, area.right, area.bottom}, redraw);
    m_monitor.ShowToolbars(1);
}

void CVMonitorPanes::ShowToolbars(int show)
{
    for (size_t i = 0; i < m_core.m_arrToolBar.size(); ++i) {
        CVWndVMToolBar* toolbar = m_core.m_arrToolBar[i].get();
        if (toolbar->GetSafeHwnd() == nullptr)
            continue;
        const RECT rect = m_core.m_bToolbarHidden == 0 && show != 0
                              ? m_monitor.GetInfo().GetToolbarRect(static_cast<int>(i))
                              : RECT{0, 0, 0, 0};
        toolbar->MoveWindow(&rect, FALSE);
        // Moved without a repaint, a strip that nothing updates afterwards (a monitor without a
        // series) would keep the frame's erase where its title goes.
        if (!vvirtualmonitorlayout::IsEmpty(rect))
            toolbar->Invalidate(FALSE);
    }
}
