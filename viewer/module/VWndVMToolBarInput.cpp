// What the virtual monitor toolbar does with the user's input: its buttons, the scout toggle,
// the drag of the monitor's study and the right click for the exam information.
#include "viewer/module/VWndVMToolBar.h"

#include "Wendril/EXButton.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VTBContainerData.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ViewCommandIds.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/toolbox/VDlgVMToolbarSeriesList.h"
#include "viewer/toolbox/VDlgVMToolbarStudyList.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/workflow/VDlgExamInfoContainer.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

namespace vwndvmtoolbarinput {

bool IsChildOrSelf(HWND bar, HWND window)
{
    return window != nullptr && (window == bar || ::IsChild(bar, window) != FALSE);
}

} // namespace vwndvmtoolbarinput

// Puts a list right under its button: one spanning 100 to 180 with its bottom at 40 gives a popup
// at (100, 40), 80 wide until FitToContent runs. The rectangle is in screen coordinates, so the
// popup must not be a child window. The cast is unchecked, so callers must pass a
// CVDlgVMToolbarListBase.
void CVWndVMToolBar::DropPopup(CWnd* popup, CWnd* button)
{
    CRect rect;
    button->GetWindowRect(&rect);
    popup->SetWindowPos(nullptr, rect.left, rect.bottom, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    static_cast<CVDlgVMToolbarListBase*>(popup)->FitToContent();
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The button works as a switch: a click while the list is open closes it, and a list without rows
// is not opened.
void CVWndVMToolBar::OnStudyClicked()
{
    if (m_pStudyList == nullptr || m_pStudy->IsWindowVisible() == FALSE || m_pStudyList->HasRows() == 0)
        return;
    if (m_pStudyList->IsWindowVisible() != FALSE) {
        m_pStudyList->RefreshList();
        m_pStudyList->ShowWindow(SW_HIDE);
        return;
    }
    if (m_pMonitor != nullptr)
        m_pStudyList->MarkStudy(m_pMonitor->Core().GetStudyUID());
    DropPopup(m_pStudyList.get(), m_pStudy.get());
}

void CVWndVMToolBar::OnSeriesClicked()
{
    if (m_pSeriesList == nullptr || m_pSeries->IsWindowVisible() == FALSE || m_pSeriesList->HasRows() == 0)
        return;
    if (m_pSeriesList->IsWindowVisible() != FALSE) {
        m_pSeriesList->ShowWindow(SW_HIDE);
        return;
    }
    DropPopup(m_pSeriesList.get(), m_pSeries.get());
    UpdateSeriesCaption();
}

void CVWndVMToolBar::OnToggleClicked()
{
    if (m_pMonitor == nullptr || m_pToggle == nullptr)
        return;
    // flag keeps the button's own state, while state goes out by pointer and can come back
    // changed; the steps below tell the two apart.
    const int flag = m_pToggle->GetCheck() == BST_CHECKED ? 1 : 0;
    int state = flag;
    m_pMonitor->SetValue(corbant::kLayoutCrossLink, &state, nullptr);
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    if (CVParamLayout* param = vmonitorlookups::ParamLayout())
        param->SetParam(CVParamLayout::kCrossLink, &state, nullptr);
    if (layout != nullptr)
        layout->NotifyHostHPState(flag);
    if (auto* scouts = static_cast<IVScoutManager*>(GetViewerObject(corbant::kViewerScoutManager))) {
        // Unchecking normally leaves flag and state both 0, so SetScoutMode(0) runs. If a call
        // above turned state non-zero again, only the source unit is cleared and SetScoutMode is
        // not called.
        if (flag == 0 && state != 0)
            scouts->SetSourceUnit(nullptr);
        else
            scouts->SetScoutMode(state);
    }
    if (auto* toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager)))
        if (CVTBContainerData* container = toolbox->GetTBContainerData())
            container->Notify(halvex::kToolboxScoutModeSwitched);
    if (layout != nullptr)
        layout->ShowMonitorToolbars(state != 0 ? 5 : 0);
}

void CVWndVMToolBar::OnMouseMove(UINT flags, CPoint point)
{
    (void)point;
    // Moves skip the request once m_bTracking is set; a failed request leaves it at 0, so the next
    // move tries again.
    if (m_bTracking == 0) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracking = ::TrackMouseEvent(&track) != FALSE ? 1 : 0;
    }
    // A drag needs a press that began on this bar and a button still held; a button pressed
    // elsewhere and moved over the bar starts nothing. One move is enough, as there is no minimum
    // distance.
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) != 0 && (m_bLeftPressed != 0 || m_bRightPressed != 0))
        m_bDragging = 1;
}

void CVWndVMToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    // With the capture, moves and the release still arrive here after the pointer leaves the bar,
    // which a drop on another monitor needs.
    SetCapture();
    m_bLeftPressed = 1;
}

void CVWndVMToolBar::OnRButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    SetCapture();
    m_bRightPressed = 1;
}

// Ends a drag of either button. dropMode is 0 for the left button, 2 for the left button with Alt
// and 1 for the right button; without a preceding move nothing is applied.
void CVWndVMToolBar::EndDrag(int dropMode)
{
    if (m_bDragging != 0 && m_pMonitor != nullptr) {
        // Cleared before the layout call, so a button release handled while that call runs cannot
        // apply the move twice.
        m_bDragging = 0;
        POINT cursor{0, 0};
        ::GetCursorPos(&cursor);
        int index = MonitorIndex();
        int mode = dropMode;
        if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
            layout->ApplyDataLayout(corbant::kDataMoveBetweenMonitors, &index, &cursor, &mode);
    }
    m_bDragging = 0;
}

void CVWndVMToolBar::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    const bool alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    EndDrag(alt ? 2 : 0);
    m_bLeftPressed = 0;
    // The capture may have passed to another window during the drop, so it is released only if the
    // bar still holds it.
    if (GetCapture() == this)
        ReleaseCapture();
}

void CVWndVMToolBar::OnRButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    EndDrag(1);
    m_bRightPressed = 0;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CVWndVMToolBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    // Windows sends the double click in place of the second button-down, so it is only noted here;
    // PreTranslateMessage acts on the release that follows.
    m_bDoubleClicked = 1;
}

int CVWndVMToolBar::MonitorIndex() const
{
    if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
            if (layout->GetVirtualMonitor(i) == m_pMonitor)
                return i;
    // Reached when there is no layout manager or it does not list this monitor.
    return m_pMonitor != nullptr ? m_pMonitor->GetMonitorWnd() : -1;
}

// Counts the virtual monitors with the same first monitor, this one included: first monitors 0, 0
// and 1 give 2 for each of the first two and 1 for the third. 0 means no layout manager or no
// monitor.
int CVWndVMToolBar::SharedMonitorCount() const
{
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    if (layout == nullptr || m_pMonitor == nullptr)
        return 0;
    int count = 0;
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        if (const CVVirtualMonitor* each = layout->GetVirtualMonitor(i);
            each != nullptr && each->GetFirstMonitor() == m_pMonitor->GetFirstMonitor())
            ++count;
    return count;
}

void CVWndVMToolBar::OpenExamInformation(CPoint screen, int mode)
{
    CRect bounds;
    if (CWnd* parent = GetParent())
        parent->GetWindowRect(&bounds);
    CVDlgExamInfoContainer dialog(screen, bounds, mode, this);
    if (dialog.DoModal() == 1)
        return;
    if (auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager))
        settings->ReloadViewerSetting();
}

// Sees messages for the bar and its children before they are dispatched, so a right click on a
// button can be handled here. Returning TRUE drops the message: the bar's own button-up handler
// does not run, and the press flag and capture have to be reset here.
BOOL CVWndVMToolBar::PreTranslateMessage(MSG* msg)
{
    using vwndvmtoolbarinput::IsChildOrSelf;
    if (m_pMonitor == nullptr || msg == nullptr || !IsChildOrSelf(GetSafeHwnd(), msg->hwnd))
        return CWnd::PreTranslateMessage(msg);
    if (m_pTooltip != nullptr && m_pTooltip->GetSafeHwnd() != nullptr)
        m_pTooltip->RelayEvent(msg);
    switch (msg->message) {
    case WM_LBUTTONUP:
        if (msg->hwnd == GetSafeHwnd() && m_bDoubleClicked != 0 && SharedMonitorCount() != 1) {
            int index = MonitorIndex();
            if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
                layout->DoCommand(corbant::kLayoutMaximiseVirtualMonitor, &index, nullptr, nullptr);
            m_bDoubleClicked = 0;
            m_bLeftPressed = 0;
            if (GetCapture() == this)
                ReleaseCapture();
            return TRUE;
        }
        break;
    case WM_RBUTTONDOWN:
        m_rightDown = POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        break;
    case WM_RBUTTONUP: {
        const POINT up{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        // Only a release on the very same point is a click: down at (40, 10) and up at (41, 10)
        // goes on to normal dispatch, where OnRButtonUp can end a drag.
        if (up.x != m_rightDown.x || up.y != m_rightDown.y)
            break;
        m_bDragging = 0;
        m_bRightPressed = 0;
        // The capture has to go before the modal dialog opens, or the bar would keep receiving the
        // mouse.
        if (GetCapture() == this)
            ReleaseCapture();
        POINT cursor{0, 0};
        ::GetCursorPos(&cursor);
        // The series button swallows the click; the study button opens the dialog in mode 1, the
        // bar and its other children in mode 2.
        if (m_pSeries != nullptr && msg->hwnd == m_pSeries->GetSafeHwnd())
            return TRUE;
        if (m_pStudy != nullptr && msg->hwnd == m_pStudy->GetSafeHwnd()) {
            if (m_pStudyList != nullptr && m_pStudyList->GetSafeHwnd() != nullptr)
                m_pStudyList->ShowWindow(SW_HIDE);
            OpenExamInformation(CPoint(cursor), 1);
            return TRUE;
        }
        OpenExamInformation(CPoint(cursor), 2);
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::PreTranslateMessage(msg);
}
