// The viewer frame's input side: the filter that sees its children's mouse and key messages
// first, Escape, the frame's scroll bar and the two plain messages the bars post to it.
#include "viewer/module/VViewerFrm.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "ui/ScrollBar.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/VViewerFrmServices.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/VWndEnhancedToolbar.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <algorithm>

namespace viewer_frm_input {

CRect ShownWindowRect(CWnd* window)
{
    CRect rect;
    if (window != nullptr && window->GetSafeHwnd() != nullptr && window->IsWindowVisible())
        window->GetWindowRect(&rect);
    return rect;
}

CPoint CursorNow()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return CPoint(cursor);
}

} // namespace viewer_frm_input

bool CVViewerFrm::InShownBar(CPoint screen, bool* inThumbnail) const
{
    *inThumbnail = viewer_frm_input::ShownWindowRect(m_thumbnail.get()).PtInRect(screen) != FALSE;
    if (*inThumbnail)
        return true;
    for (const auto& container : m_toolboxes)
        if (viewer_frm_input::ShownWindowRect(container.get()).PtInRect(screen) != FALSE)
            return true;
    return false;
}

void CVViewerFrm::OnRightButton(const MSG* msg, CPoint screen, bool down, bool* consumed)
{
    bool inThumbnail = false;
    if (!InShownBar(screen, &inThumbnail))
        return;
    if (down) {
        m_lastRightButton = POINT{screen.x, screen.y};
        return;
    }
    // A release counts only where the press was: anything else is a drag.
    if (screen.x != m_lastRightButton.x || screen.y != m_lastRightButton.y)
        return;
    if (!inThumbnail) {
        *consumed = true;
        ShowContextMenu(screen, 0, 0);
        return;
    }
    // The thumbnail container classifies the message's own point, in the receiver's client
    // coordinates. Off the series page (the captures' list has a menu of its own) the release
    // goes on to its window.
    CPoint own(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
    ::ClientToScreen(msg->hwnd, &own);
    m_thumbnail->ScreenToClient(&own);
    const int kind = m_thumbnail->HitTestThumbnail(own);
    if (kind == 1 || kind == 2) {
        *consumed = true;
        ShowContextMenu(screen, kind == 1 ? 1 : 0, 0);
    }
}

void CVViewerFrm::SelectPaneUnderCursor()
{
    const CPoint cursor = viewer_frm_input::CursorNow();
    bool inThumbnail = false;
    IVLayoutManager* layout = viewer_frm::Layout();
    const bool busy = m_thumbnail != nullptr && m_thumbnail->IsDragging() != 0;
    if (!InShownBar(cursor, &inThumbnail) && !busy && layout != nullptr) {
        POINT point{cursor.x, cursor.y};
        int pane = -1;
        layout->GetValue(corbant::kQueryVirtualMonitorAtPoint, &point, &pane);
        if (pane != -1) {
            int flags[2] = {(::GetKeyState(VK_CONTROL) & 0x8000) == 0 ? 1 : 0, 0};
            layout->DoCommand(corbant::kLayoutActivateVirtualMonitor, &pane, flags, nullptr);
        }
        if (CVSubject* subject = viewer_frm::ChangeSubject())
            subject->Notify(halvex::kToolboxPaneSelected);
    }
    if (m_frameIndex >= 0 && layout != nullptr) {
        int pair[2] = {cursor.x, cursor.y};
        layout->DoCommand(corbant::kLayoutForwardPair, pair, nullptr, nullptr);
    }
}

BOOL CVViewerFrm::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    switch (msg->message) {
    case WM_KEYUP:
        if (msg->wParam == VK_CONTROL)
            m_controlKey = 0;
        break;
    case WM_KEYDOWN:
        // Escape closes a more-tools dialog that shows, wherever the keys went: a click inside
        // the palette may leave them with the frame.
        if (msg->wParam == VK_ESCAPE) {
            bool closed = false;
            for (const auto& container : m_toolboxes)
                closed = container->CloseShownMoreDialog() || closed;
            if (closed)
                return TRUE;
        }
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        // The point's words are read as unsigned, as the message carries them.
        POINT point{static_cast<int>(LOWORD(msg->lParam)), static_cast<int>(HIWORD(msg->lParam))};
        ::ClientToScreen(msg->hwnd, &point);
        bool consumed = false;
        OnRightButton(msg, CPoint(point), msg->message == WM_RBUTTONDOWN, &consumed);
        if (consumed)
            return TRUE;
        if (msg->message == WM_RBUTTONDOWN)
            SelectPaneUnderCursor();
        break;
    }
    case WM_LBUTTONDOWN:
        SelectPaneUnderCursor();
        break;
    case WM_MOUSEMOVE:
        if (m_thumbnail != nullptr &&
            viewer_frm_input::ShownWindowRect(m_thumbnail.get()).PtInRect(viewer_frm_input::CursorNow()) == FALSE)
            m_thumbnail->HideTooltip();
        ShowFloatingToolbarAtEdge();
        CheckAutoHide();
        break;
    case WM_MOUSEWHEEL:
        if (m_enhancedToolbar != nullptr && m_enhancedToolbar->GetSafeHwnd() != nullptr &&
            m_enhancedToolbar->IsWindowVisible() != FALSE) {
            CRect client;
            m_enhancedToolbar->GetClientRect(&client);
            if (client.IsRectEmpty() == FALSE)
                CVLayoutManipulator().SetMonitorPlayState(GetMonitorIndexOfWindow(this, 1), msg);
        }
        break;
    default:
        break;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CVViewerFrm::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_ESCAPE)
        CVViewerObjectSet::Get().HotKeyActions().ActionSelectDefaultTool();
    (void)repeat;
    (void)flags;
    Default();
}

void CVViewerFrm::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    (void)position;
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        bar->GetScrollInfo(&info, SIF_ALL);
        int next = info.nPos;
        switch (code) {
        case SB_LINELEFT:
            next -= 1;
            break;
        case SB_LINERIGHT:
            next += 1;
            break;
        case SB_PAGELEFT:
            next -= static_cast<int>(info.nPage);
            break;
        case SB_PAGERIGHT:
            next += static_cast<int>(info.nPage);
            break;
        case SB_LEFT:
            next = info.nMin;
            break;
        case SB_RIGHT:
            next = info.nMax;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            next = info.nTrackPos;
            break;
        default:
            break;
        }
        next = std::clamp(next, info.nMin, info.nMax);
        if (next != info.nPos)
            bar->SetScrollPos(next, TRUE);
    }
    Default();
}

LRESULT CVViewerFrm::OnLayoutMsg(WPARAM object, LPARAM unused)
{
    (void)unused;
    if (IVLayoutManager* layout = viewer_frm::Layout(); layout != nullptr && object != 0)
        layout->DoCommand(corbant::kDataReopenChanged, reinterpret_cast<void*>(object), nullptr, nullptr);
    return 1;
}

void CVViewerFrm::OnShowWindow(BOOL show, UINT status)
{
    (void)status;
    Default();
    if (show != FALSE)
        return;
    for (const auto& container : m_toolboxes)
        container->HidePopups();
    CloseFloatingToolbar();
    if (m_floatThumbnail != nullptr && m_floatThumbnail->GetSafeHwnd() != nullptr &&
        m_floatThumbnail->IsWindowVisible()) {
        if (m_thumbnail != nullptr)
            m_thumbnail->HideTooltip();
        CloseFloatingThumbnail();
    }
}
