// The frame's layout pass: each bar cuts its strip out of the client area in a fixed order,
// and the rest becomes the monitor area that the layout manager fills.
#include "viewer/module/VViewerFrm.h"

#include "Ylvane/RUvorevFrmTheme.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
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
#include "viewer/toolbox/ToolboxNoticeIds.h"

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

// What one layout pass carries from step to step.
struct CVViewerFrm::LayoutPass {
    CRect work;
    bool sizeChanged = false;
    float ratio = 0.0f;
    int monitor = 0;
    IVLayoutManager* layout = nullptr;
    CVToolboxDataManager* toolbox = nullptr;
    int toolboxShow = 5;
    int thumbnailShow = 5;
    CRect toolboxRect;
    CRect tabRect;
    CRect thumbnailRect;
    bool tabMoved = false;
    bool toolboxMoved = false;
    bool thumbnailMoved = false;
};

int CVViewerFrm::Layout(CRect work, bool sizeChanged, int repaintMask, int informTheme, int value)
{
    if (GetSafeHwnd() == nullptr || m_toolboxes.empty())
        return 0;
    // A frame in full screen stays so through the layouts an exam change or a resize asks for.
    if (m_fullScreen != 0) {
        LayoutFullScreen();
        return 1;
    }
    LayoutPass pass;
    pass.work = work;
    pass.sizeChanged = sizeChanged;
    pass.ratio = GetZoomRatio();
    pass.monitor = GetMonitorIndexOfWindow(this, 0);
    pass.layout = static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager));
    pass.toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));

    ReadShowStates(pass);
    CutToolboxAndTab(pass);
    PlaceToolboxContainers(pass);
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetShowState(pass.thumbnailShow);
        if (pass.thumbnailShow == 5) {
            m_thumbnail->CalcThumbnailRect(&pass.thumbnailRect, &pass.work, -1);
            pass.thumbnailMoved = m_thumbnail->MoveTo(pass.thumbnailRect, FALSE);
        }
    }
    CutToolbarStrips(pass);
    PlaceCineBar(pass);

    m_monitorArea = pass.work;
    if (pass.layout != nullptr) {
        int values[2] = {GetMonitorIndexOfWindow(this, 1), value};
        HWND window = m_hWnd;
        pass.layout->DoCommand(corbant::kLayoutMonitorAreaChanged, &window, &values[0], &values[1]);
        if (sizeChanged)
            pass.layout->RefreshVirtualMonitors(values[0]);
    }
    if (informTheme != 0 && pass.toolboxMoved && pass.thumbnailMoved && pass.tabMoved && m_theme != nullptr)
        m_theme->DrawFrame(this);
    RepaintAfterLayout(pass, repaintMask);
    return 1;
}

// Show states: from the bars themselves in the layout manager's mode 1.
void CVViewerFrm::ReadShowStates(LayoutPass& pass)
{
    CVToolboxContainer* first = m_toolboxes[0].get();
    if (pass.layout != nullptr && pass.layout->GetMode() == 1) {
        pass.toolboxShow = first->GetToolboxVisible();
        pass.thumbnailShow = m_thumbnail != nullptr ? m_thumbnail->GetShowState() : 5;
    } else if (pass.toolbox != nullptr) {
        pass.toolboxShow = pass.toolbox->GetToolboxVisible(pass.monitor);
        pass.thumbnailShow = pass.toolbox->GetTNVisible(pass.monitor);
    }
    if (pass.toolboxShow == 5 && first->GetToolboxPos() == -1)
        first->SetToolboxPos(pass.work.Height() >= pass.work.Width() ? 1 : 0);
    if (first->GetToolboxType() == -1)
        first->SetToolboxType(1);
}

// Toolbox and patient tab: the side toolbox cuts first, a top or bottom one after the tab.
void CVViewerFrm::CutToolboxAndTab(LayoutPass& pass)
{
    CVToolboxContainer* first = m_toolboxes[0].get();
    const CRect oldTab = viewer_frm_layout::ClientRectOf(m_patientTab.get(), this);
    auto cutToolbox = [&] {
        if (pass.toolboxShow == 5)
            first->CalcToolboxRect(pass.toolboxRect, pass.work, -1);
    };
    auto cutTab = [&] {
        if (m_patientTab == nullptr || !m_patientTab->IsInUse())
            return;
        m_patientTab->CalcLayout(&pass.tabRect, &pass.work);
        if (pass.tabRect != oldTab || pass.sizeChanged) {
            m_patientTab->MoveWindow(&pass.tabRect, FALSE);
            if (m_thumbnail == nullptr || m_thumbnail->GetCurrentStudy() == nullptr)
                m_patientTab->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            pass.tabMoved = true;
            if (pass.toolbox != nullptr)
                if (CVSubject* subject = pass.toolbox->GetChangeSubject())
                    subject->Notify(halvex::kToolboxPatientTabMoved);
        }
    };
    if (first->GetToolboxPos() == 0 || first->GetToolboxPos() == 2) {
        cutToolbox();
        cutTab();
    } else {
        cutTab();
        cutToolbox();
    }
}

// Containers side by side: inner ones one physical monitor wide, the edges share the rest.
void CVViewerFrm::PlaceToolboxContainers(LayoutPass& pass)
{
    const CRect& toolboxRect = pass.toolboxRect;
    const int count = static_cast<int>(m_toolboxes.size());
    int innerWidth = toolboxRect.Width();
    int edgeWidth = toolboxRect.Width();
    if (count >= 2 && !toolboxRect.IsRectEmpty()) {
        innerWidth = 0;
        auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
        if (IXMonitor* physical = monitors != nullptr ? monitors->GetMonitor(pass.monitor) : nullptr) {
            RECT r{};
            if (physical->GetMonitorRect(&r) != nullptr)
                innerWidth = r.right - r.left;
        }
        edgeWidth = (toolboxRect.Width() - (count - 2) * innerWidth) / 2;
    }
    int x = toolboxRect.left;
    for (int i = 0; i < count; ++i) {
        CVToolboxContainer* container = m_toolboxes[static_cast<std::size_t>(i)].get();
        container->ShowToolbox(pass.toolboxShow);
        if (pass.toolboxShow != 5)
            continue;
        const int width = (count >= 2 && i > 0 && i < count - 1) ? innerWidth : edgeWidth;
        const CRect rect(x, toolboxRect.top, x + width, toolboxRect.bottom);
        if (viewer_frm_layout::MoveChild(container, rect))
            pass.toolboxMoved = true;
        else
            container->RecalcLayout();
        x += width;
    }
}

// The enhanced toolbar (only for a special study type), the scroll bar and the monitor toolbar.
void CVViewerFrm::CutToolbarStrips(LayoutPass& pass)
{
    CRect& work = pass.work;
    if (m_enhancedToolbar != nullptr) {
        CString studyType;
        if (pass.layout != nullptr)
            pass.layout->GetLayoutParam(viewer_frm_layout::kSpecialStudyType, pass.monitor, &studyType, nullptr);
        const CRect rect = studyType.IsEmpty() ? CRect() : m_enhancedToolbar->CutStrip(work, pass.ratio);
        m_enhancedToolbar->MoveTo(rect, FALSE);
    }
    if (m_scroll != nullptr)
        m_scroll->MoveTo(m_scrollBarFlag != 0 ? m_scroll->TakeStrip(work) : CRect(), FALSE);

    if (m_monitorToolbar != nullptr) {
        const int height = static_cast<int>(pass.ratio * CVWndMonitorToolBar::kDesignHeight);
        m_monitorToolbar->MoveTo(CRect(work.left, work.top, work.right, work.top + height), TRUE);
        if (m_toolbarShowState == 5)
            work.top += height;
    }
}

bool CVViewerFrm::IsCineBarShown() const
{
    auto* layout = static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager));
    int shows = 0;
    if (layout != nullptr)
        layout->GetLayoutParam(viewer_frm_layout::kShowsCineBar, m_frameIndex, &shows, nullptr);
    return shows != 0;
}

void CVViewerFrm::PlaceCineBar(LayoutPass& pass)
{
    if (m_cine == nullptr)
        return;
    CRect& work = pass.work;
    if (!IsCineBarShown()) {
        m_cine->MoveTo(CRect(), FALSE);
        m_cine->ShowWindow(SW_HIDE);
        return;
    }
    m_cine->MoveTo(CutCineStrip(work, pass.ratio), FALSE);
    m_cine->ShowWindow(SW_SHOW);
}

CRect CVViewerFrm::CutCineStrip(CRect& work, float ratio) const
{
    const int height = CVWndCineControlSCR::StripHeight(static_cast<int>(ratio * 100.0f + 0.5f));
    CRect rect = work;
    if (m_cine->GetBarPosition() == 0) {
        rect.top = std::max(work.top, work.bottom - height);
        work.bottom = rect.top;
    } else if (m_cine->GetBarPosition() == 1) {
        rect.bottom = std::min(work.bottom, work.top + height);
        work.top = rect.bottom;
    }
    return rect;
}

void CVViewerFrm::RepaintAfterLayout(const LayoutPass& pass, int repaintMask)
{
    const CRect& toolboxRect = pass.toolboxRect;
    const CRect& tabRect = pass.tabRect;
    CRect repaint;
    if (repaintMask & 1)
        repaint.UnionRect(&repaint, &toolboxRect);
    if (repaintMask & 2)
        repaint.UnionRect(&repaint, &pass.thumbnailRect);
    if (repaintMask & 4)
        repaint.UnionRect(&repaint, &m_monitorArea);
    const bool tabInUse = m_patientTab != nullptr && m_patientTab->IsInUse();
    if (repaintMask == kFullRepaint && tabInUse) {
        repaint.top = tabRect.bottom;
        if (m_toolboxes[0]->GetToolboxPos() == 0)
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
}
