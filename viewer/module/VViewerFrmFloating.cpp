// Full screen and the floating bars: while the toolbox or the thumbnail bar is hidden, or the
// frame fills its monitor, touching the monitor's top edge floats the toolbox over it and
// touching its bottom edge floats the thumbnail bar; leaving them closes them again.
#include "viewer/module/VViewerFrm.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/host/ViewCommandIds.h"
#include "ui/User.h"
#include "viewer/module/VViewerFrmServices.h"
#include "viewer/module/VWndMonitorToolBar.h"
#include "viewer/thumbnail/VDlgFloatThumnail.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VDlgFloatToolbar.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/vmonitor/VPatientTabWnd.h"

namespace viewer_frm_floating {

constexpr UINT kRepaintAll = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME;
// The floating thumbnail bar opens this close to the monitor's bottom edge.
constexpr int kBottomReach = 2;

// The screen rectangle of the monitor under the centre of the window rectangle; empty when
// no monitor is there.
CRect MonitorUnder(const CRect& window)
{
    auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(window.CenterPoint().x, window.CenterPoint().y)
                                             : nullptr;
    RECT area{};
    if (monitor == nullptr || monitor->GetMonitorRect(&area) == nullptr)
        return CRect();
    return CRect(area);
}

bool ShownWithSize(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr || !window->IsWindowVisible())
        return false;
    CRect rect;
    window->GetWindowRect(&rect);
    return !rect.IsRectEmpty();
}

// Whether the cursor stands on the shown floating window or on a window it owns (a list it
// dropped, a tool's pop-up): the user is reaching for its lower rows.
bool CursorOnFloating(CWnd* floating, POINT cursor)
{
    if (!ShownWithSize(floating))
        return false;
    CRect rect;
    floating->GetWindowRect(&rect);
    if (rect.PtInRect(cursor))
        return true;
    for (HWND at = ::GetAncestor(::WindowFromPoint(cursor), GA_ROOT); at != nullptr; at = ::GetWindow(at, GW_OWNER))
        if (at == floating->GetSafeHwnd())
            return true;
    return false;
}

void PlaceOnTop(CWnd* window, const CRect& rect)
{
    ::SetWindowPos(window->GetSafeHwnd(), HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
    window->RedrawWindow(nullptr, nullptr, kRepaintAll);
}

} // namespace viewer_frm_floating

int CVViewerFrm::FrameToolboxShowState()
{
    if (viewer_frm::LayoutMode() == 1)
        return m_toolboxes.empty() ? 5 : m_toolboxes[0]->GetToolboxVisible();
    CVToolboxDataManager* toolbox = viewer_frm::Toolbox();
    return toolbox != nullptr ? toolbox->GetToolboxVisible(GetMonitorIndexOfWindow(this, 0)) : 5;
}

int CVViewerFrm::FrameThumbnailShowState()
{
    if (viewer_frm::LayoutMode() == 1)
        return m_thumbnail == nullptr ? 5 : m_thumbnail->GetTNVisible();
    CVToolboxDataManager* toolbox = viewer_frm::Toolbox();
    return toolbox != nullptr ? toolbox->GetTNVisible(GetMonitorIndexOfWindow(this, 0)) : 5;
}

void CVViewerFrm::ToggleFullScreen()
{
    m_fullScreen = m_fullScreen == 0 ? 1 : 0;
    if (m_fullScreen == 0) {
        RecalcLayout(kFullRepaint, 0, 1);
        return;
    }
    LayoutFullScreen();
}

void CVViewerFrm::LayoutFullScreen()
{
    for (const auto& container : m_toolboxes)
        container->MoveWindow(0, 0, 0, 0, FALSE);
    if (m_thumbnail != nullptr)
        m_thumbnail->MoveWindow(0, 0, 0, 0, FALSE);
    if (m_patientTab != nullptr)
        m_patientTab->MoveWindow(0, 0, 0, 0, FALSE);
    CRect work;
    GetClientRect(&work);
    const int height = static_cast<int>(GetZoomRatio() * CVWndMonitorToolBar::kDesignHeight);
    if (m_monitorToolbar != nullptr)
        m_monitorToolbar->MoveWindow(work.left, work.top, work.Width(), height, TRUE);
    if (m_toolbarShowState == 5)
        work.top += height;
    m_monitorArea = work;
    if (IVLayoutManager* layout = viewer_frm::Layout()) {
        HWND window = m_hWnd;
        int monitor = GetMonitorIndexOfWindow(this, 1);
        int value = 1;
        layout->DoCommand(corbant::kLayoutMonitorAreaChanged, &window, &monitor, &value);
    }
    InvalidateRect(&work, FALSE);
    RedrawWindow(nullptr, nullptr, viewer_frm_floating::kRepaintAll);
}

void CVViewerFrm::ShowFloatingToolbarAtEdge()
{
    using namespace viewer_frm_floating;
    if (GetSafeHwnd() == nullptr || m_floatToolbar == nullptr || m_floatToolbar->GetSafeHwnd() == nullptr)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    if (FrameToolboxShowState() == 5 && m_fullScreen == 0) {
        CloseFloatingToolbar();
        return;
    }
    const CRect monitor = MonitorUnder(window);
    const int count = static_cast<int>(m_toolboxes.size());
    for (int i = 0; i < count; ++i) {
        CVToolboxContainer* container = m_toolboxes[static_cast<size_t>(i)].get();
        if (container == nullptr)
            continue;
        CRect frameRect = window;
        CRect top;
        container->CalcToolboxRect(top, frameRect, 1);
        const int width = top.Width() / count;
        const int left = top.left + i * width;
        CRect hot = top;
        hot.bottom = hot.top + top.Height() / 5;
        if (cursor.y == monitor.top && cursor.x >= left && cursor.x <= left + width) {
            if (!ShownWithSize(m_floatToolbar.get())) {
                // The floating toolbox shows the tools the frame's toolbox would.
                if (CVToolboxContainer* floating = m_floatToolbar->GetToolbox())
                    floating->SyncToolboxes(nullptr, 0);
                PlaceOnTop(m_floatToolbar.get(), CRect(left, top.top, left + width, top.bottom));
            }
            return;
        }
        if (cursor.y > hot.top && !hot.PtInRect(cursor)) {
            if (!CursorOnFloating(m_floatToolbar.get(), cursor))
                CloseFloatingToolbar();
            return;
        }
    }
}

void CVViewerFrm::CheckAutoHide()
{
    using namespace viewer_frm_floating;
    if (GetSafeHwnd() == nullptr || m_thumbnail == nullptr || m_floatThumbnail == nullptr ||
        m_floatThumbnail->GetSafeHwnd() == nullptr)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    if (FrameThumbnailShowState() == 5 && m_fullScreen == 0)
        return;
    // The bar's rectangle at the bottom of the frame, measured without moving the bar.
    const int position = m_thumbnail->GetPosition();
    CRect frameRect = window;
    CRect bottom;
    m_thumbnail->CalcThumbnailRect(&bottom, &frameRect, 3);
    m_thumbnail->SetPosition(position);
    const CRect monitor = MonitorUnder(window);
    if (cursor.y >= monitor.bottom - kBottomReach) {
        if (ShownWithSize(m_floatThumbnail.get()))
            return;
        m_thumbnail->SetParent(m_floatThumbnail.get());
        m_thumbnail->MoveWindow(0, 0, bottom.Width(), bottom.Height(), FALSE);
        m_thumbnail->ShowWindow(SW_SHOW);
        m_thumbnail->SetFloatingMark(1);
        PlaceOnTop(m_floatThumbnail.get(), bottom);
    } else if (cursor.y < bottom.top) {
        CloseFloatingThumbnail();
    }
}

void CVViewerFrm::CloseFloatingToolbar()
{
    if (m_floatToolbar != nullptr)
        m_floatToolbar->Close();
}

void CVViewerFrm::CloseFloatingThumbnail()
{
    if (m_floatThumbnail == nullptr || m_floatThumbnail->GetSafeHwnd() == nullptr || !m_floatThumbnail->IsWindowVisible())
        return;
    if (m_thumbnail != nullptr) {
        m_thumbnail->SetParent(this);
        m_thumbnail->ShowWindow(SW_HIDE);
        m_thumbnail->SetFloatingMark(0);
    }
    m_floatThumbnail->MoveWindow(0, 0, 0, 0, TRUE);
    m_floatThumbnail->ShowWindow(SW_HIDE);
}
