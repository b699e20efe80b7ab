// The frame's layout pass: each bar cuts its strip out of the client area in a fixed order,
// and the rest becomes the monitor area that the layout manager fills.
#include "viewer/module/VViewerFrm.h"

#include "Ylvane/RUvorevFrmTheme.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/User.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/VWndCineControlSCR.h"
#include "viewer/module/VWndEnhancedToolbar.h"
#include "viewer/module/VWndMonitorToolBar.h"
#include "viewer/module/VWndScroll.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/vmonitor/VPatientTabWnd.h"

namespace viewer_frm_layout {

constexpr int kSpecialStudyType = 1062;
constexpr int kShowsCineBar = 1066;

CRect ClientRectOf(CWnd* window, CWnd* parent)
{
    CRect rect;
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return rect;
    window->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return rect;
}

// Moves the window to rect unless it is there already; false when it did not move.
bool MoveChild(CWnd* window, const CRect& rect)
{
    CRect current = ClientRectOf(window, window->GetParent());
    if (window->GetSafeHwnd() == nullptr || current == rect)
        return false;
    window->MoveWindow(&rect, FALSE);
    return true;
}

} // namespace viewer_frm_layout

int CVViewerFrm::RecalcLayout(int repaintMask, int informTheme, int value)
{
    CRect client;
    GetClientRect(&client);
    return Layout(client, false, repaintMask, informTheme, value);
}

int CVViewerFrm::RecalcLayoutEx(int width, int height, int repaintMask, int informTheme, int value)
{
    CRect work;
    GetClientRect(&work);
    work.right = width;
    work.bottom = height;
    return Layout(work, true, repaintMask, informTheme, value);
}

int CVViewerFrm::Layout(CRect work, bool sizeChanged, int repaintMask, int informTheme, int value)
{
    if (GetSafeHwnd() == nullptr || m_toolboxes.empty())
        return 0;
    const CRect client = work;
    const CRect oldTab = viewer_frm_layout::ClientRectOf(m_patientTab, this);
    const float ratio = GetZoomRatio();
    const int monitor = GetMonitorIndexOfWindow(this, 0);
    auto* layout = static_cast<IVLayoutManager*>(GetViewerObject(5001));
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(5006));
    CVToolboxContainer* first = m_toolboxes[0];

    // Show states: from the bars themselves in the layout manager's mode 1.
    int toolboxShow = 5;
    int thumbnailShow = 5;
    if (layout != nullptr && layout->GetMode() == 1) {
        toolboxShow = first->GetToolboxVisible();
        thumbnailShow = m_thumbnail != nullptr ? m_thumbnail->GetShowState() : 5;
    } else if (toolbox != nullptr) {
        toolboxShow = toolbox->GetToolboxVisible(monitor);
        thumbnailShow = toolbox->GetTNVisible(monitor);
    }
    if (toolboxShow == 5 && first->GetToolboxPos() == -1)
        first->SetToolboxPos(client.Height() >= client.Width() ? 1 : 0);
    if (first->GetToolboxType() == -1)
        first->SetToolboxType(1);

    // Toolbox and patient tab: the side toolbox cuts first, a top or bottom one after the tab.
    CRect toolboxRect;
    CRect tabRect;
    bool tabMoved = false;
    auto cutToolbox = [&] {
        if (toolboxShow == 5)
            first->CalcToolboxRect(toolboxRect, work, -1);
    };
    auto cutTab = [&] {
        if (m_patientTab == nullptr || !m_patientTab->IsInUse())
            return;
        tabRect = m_patientTab->CutStrip(work, ratio);
        if (tabRect != oldTab || sizeChanged) {
            m_patientTab->MoveWindow(&tabRect, FALSE);
            if (m_thumbnail == nullptr || m_thumbnail->GetCurrentStudy() == nullptr)
                m_patientTab->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            tabMoved = true;
            if (toolbox != nullptr)
                if (CVSubject* subject = toolbox->GetChangeSubject())
                    subject->Notify(173);
        }
    };
    if (first->GetToolboxPos() == 0 || first->GetToolboxPos() == 2) {
        cutToolbox();
        cutTab();
    } else {
        cutTab();
        cutToolbox();
    }

    // Containers side by side: inner ones one physical monitor wide, the edges share the rest.
    bool toolboxMoved = false;
    const int count = static_cast<int>(m_toolboxes.size());
    int innerWidth = toolboxRect.Width();
    int edgeWidth = toolboxRect.Width();
    if (count >= 2 && !toolboxRect.IsRectEmpty()) {
        innerWidth = 0;
        auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(1002));
        if (IXMonitor* physical = monitors != nullptr ? monitors->GetMonitor(monitor) : nullptr) {
            RECT r{};
            if (physical->GetMonitorRect(&r) != nullptr)
                innerWidth = r.right - r.left;
        }
        edgeWidth = (toolboxRect.Width() - (count - 2) * innerWidth) / 2;
    }
    int x = toolboxRect.left;
    for (int i = 0; i < count; ++i) {
        CVToolboxContainer* container = m_toolboxes[static_cast<std::size_t>(i)];
        container->ShowToolbox(toolboxShow);
        if (toolboxShow != 5)
            continue;
        const int width = (count >= 2 && i > 0 && i < count - 1) ? innerWidth : edgeWidth;
        const CRect rect(x, toolboxRect.top, x + width, toolboxRect.bottom);
        if (viewer_frm_layout::MoveChild(container, rect))
            toolboxMoved = true;
        else
            container->RecalcLayout();
        x += width;
    }

    CRect thumbnailRect;
    bool thumbnailMoved = false;
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetShowState(thumbnailShow);
        if (thumbnailShow == 5) {
            m_thumbnail->CalcThumbnailRect(&thumbnailRect, &work, -1);
            thumbnailMoved = m_thumbnail->MoveTo(thumbnailRect, FALSE);
        }
    }

    if (m_enhancedToolbar != nullptr) {
        CString studyType;
        if (layout != nullptr)
            layout->GetLayoutParam(viewer_frm_layout::kSpecialStudyType, monitor, &studyType, nullptr);
        const CRect rect = studyType.IsEmpty() ? CRect() : m_enhancedToolbar->CutStrip(work, ratio);
        m_enhancedToolbar->MoveTo(rect, FALSE);
    }
    if (m_scroll != nullptr)
        m_scroll->MoveTo(m_scrollBarFlag != 0 ? m_scroll->CutStrip(work, ratio) : CRect(), FALSE);

    if (m_monitorToolbar != nullptr) {
        const int height = static_cast<int>(ratio * CVWndMonitorToolBar::kDesignHeight);
        m_monitorToolbar->MoveTo(CRect(work.left, work.top, work.right, work.top + height), TRUE);
        if (m_toolbarShowState == 5)
            work.top += height;
    }

    if (m_cine != nullptr) {
        int shows = 0;
        if (layout != nullptr)
            layout->GetLayoutParam(viewer_frm_layout::kShowsCineBar, m_frameIndex, &shows, nullptr);
        if (shows != 0) {
            const int height = CVWndCineControlSCR::StripHeight(static_cast<int>(ratio * 100.0f + 0.5f));
            CRect rect = work;
            if (m_cine->GetBarPosition() == 0) {
                rect.top = std::max(work.top, work.bottom - height);
                work.bottom = rect.top;
            } else if (m_cine->GetBarPosition() == 1) {
                rect.bottom = std::min(work.bottom, work.top + height);
                work.top = rect.bottom;
            }
            m_cine->MoveTo(rect, FALSE);
            m_cine->ShowWindow(SW_SHOW);
        } else {
            m_cine->MoveTo(CRect(), FALSE);
            m_cine->ShowWindow(SW_HIDE);
        }
    }

    m_monitorArea = work;
    if (layout != nullptr) {
        int values[2] = {GetMonitorIndexOfWindow(this, 1), value};
        HWND window = m_hWnd;
        layout->DoCommand(corbant::kLayoutMonitorAreaChanged, &window, &values[0], &values[1]);
        if (sizeChanged)
            layout->RefreshVirtualMonitors(values[0]);
    }
    if (informTheme != 0 && toolboxMoved && thumbnailMoved && tabMoved && m_theme != nullptr)
        m_theme->DrawFrame(this);

    CRect repaint;
    if (repaintMask & 1)
        repaint.UnionRect(&repaint, &toolboxRect);
    if (repaintMask & 2)
        repaint.UnionRect(&repaint, &thumbnailRect);
    if (repaintMask & 4)
        repaint.UnionRect(&repaint, &m_monitorArea);
    const bool tabInUse = m_patientTab != nullptr && m_patientTab->IsInUse();
    if (repaintMask == kFullRepaint && tabInUse) {
        repaint.top = tabRect.bottom;
        if (first->GetToolboxPos() == 0)
            repaint.left = tabRect.left;
        else
            repaint.right = tabRect.right;
        CRect inside;
        if (!toolboxRect.IsRectEmpty() && (!inside.IntersectRect(&repaint, &toolboxRect) || inside != repaint))
            RedrawWindow(&toolboxRect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    }
    if (!repaint.IsRectEmpty()) {
        if (tabInUse)
            m_patientTab->SetRedraw(FALSE);
        RedrawWindow(&repaint, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        if (tabInUse)
            m_patientTab->SetRedraw(TRUE);
    }
    return 1;
}
