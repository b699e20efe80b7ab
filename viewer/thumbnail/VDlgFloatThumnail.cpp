/*
 * Keeps the thumbnail bar stretched over a popup window and turns a right click made without
 * moving the mouse into the frame's context menu. Messages are examined before dispatch, so clicks
 * on the bar and its child windows are seen too. The press stores a screen point that the release
 * is compared with.
 */
#include "viewer/thumbnail/VDlgFloatThumnail.h"

#include "ui/WinMessages.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"

namespace float_thumbnail {

// The frame's menu without the thumbnail bar's own section.
constexpr int kMenuSource = 2;

// The message may be for a child window, so its own handle does the conversion. The casts keep
// negative coordinates: a low word of 65526 is -10.
CPoint MessageScreenPoint(const MSG* msg)
{
    CPoint point(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
    ::ClientToScreen(msg->hwnd, &point);
    return point;
}

} // namespace float_thumbnail

BEGIN_MESSAGE_MAP(CVDlgFloatThumnail, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CVDlgFloatThumnail::CreateFloating(CWnd* parent)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(), parent, 0);
}

void CVDlgFloatThumnail::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0 && m_container != nullptr && m_container->GetSafeHwnd() != nullptr)
        m_container->MoveWindow(0, 0, cx, cy, TRUE);
}

BOOL CVDlgFloatThumnail::PreTranslateMessage(MSG* msg)
{
    using namespace float_thumbnail;
    if (msg->message == WM_RBUTTONDOWN) {
        const CPoint point = MessageScreenPoint(msg);
        m_rightDown = POINT{point.x, point.y};
        return CWnd::PreTranslateMessage(msg);
    }
    if (msg->message != WM_RBUTTONUP || m_frame == nullptr)
        return CWnd::PreTranslateMessage(msg);
    const CPoint point = MessageScreenPoint(msg);
    // A release even one pixel away counts as a drag and goes on to the window.
    if (point.x != m_rightDown.x || point.y != m_rightDown.y)
        return CWnd::PreTranslateMessage(msg);
    int kind = 0;
    if (m_container != nullptr && m_container->GetSafeHwnd() != nullptr && m_container->IsWindowVisible()) {
        CRect bar;
        m_container->GetWindowRect(&bar);
        if (bar.PtInRect(point)) {
            CPoint own = point;
            m_container->ScreenToClient(&own);
            const int hit = m_container->HitTestThumbnail(own);
            // Off the thumbnail page the click is taken and nothing shown.
            if (hit != 1 && hit != 2)
                return TRUE;
            // A hit of 1 asks for the thumbnail's items; a hit of 2, or a point outside the bar,
            // gives the menu without them.
            kind = hit == 1 ? 1 : 0;
        }
    }
    m_frame->ShowContextMenu(point, kind, kMenuSource);
    return TRUE;
}
