/*
 * Handles the window messages of a monitor's frame: a theme sizes and paints the non-client area,
 * while mouse moves and sizes go on to the monitor's viewer and system commands and dropped files
 * to the main window. The frame keeps no link to its monitor record; OwnMonitor searches the
 * manager's list on each call. The frame owns its theme until WM_DESTROY, when it also has the
 * manager forget it. Every use of the theme, the record and the viewer allows for null.
 */
#include "Shell/XMonitorSetFrm.h"

#include "Shell/HostGlobals.h"
#include "Shell/XMonitor.h"
#include "Shell/XMonitorManager.h"
#include "Ylvane/XMonitorSetFrmTheme.h"
#include "base/StringList.h"
#include "ui/DropFiles.h"
#include "ui/User.h"
#include "ui/WinApp.h"

IMPLEMENT_DYNCREATE(CXMonitorSetFrm, CFrameWnd)

BEGIN_MESSAGE_MAP(CXMonitorSetFrm, CFrameWnd)
ON_MESSAGE(WM_CREATE, OnCreateFrame)
ON_MESSAGE(WM_DESTROY, OnDestroyFrame)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
ON_MESSAGE(WM_NCPAINT, OnNcPaintFrame)
ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeFrame)
ON_MESSAGE(WM_NCHITTEST, OnNcHitTestFrame)
ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDownFrame)
ON_MESSAGE(WM_SYSCOMMAND, OnSysCommandFrame)
ON_MESSAGE(WM_DROPFILES, OnDropFilesFrame)
ON_MESSAGE(WM_SIZE, OnSizeFrame)
END_MESSAGE_MAP()

namespace monitor_set_frm {

constexpr UINT kScHotKey = 0xF150;

CXMonitorManager* Manager()
{
    return static_cast<CXMonitorManager*>(
        static_cast<IXMonitorManager*>(GetHostGlobalObjectFn(corbant::kGlobalMonitorManager)));
}

} // namespace monitor_set_frm

// Defined here, where the theme's header is included, because deleting the owned theme needs its
// complete type.
CXMonitorSetFrm::~CXMonitorSetFrm() = default;

// Takes ownership and destroys the theme held before; null leaves the frame without one. Nothing
// is repainted or resized here.
void CXMonitorSetFrm::SetTheme(std::unique_ptr<CXMonitorSetFrmTheme> theme)
{
    m_pTheme = std::move(theme);
}

// Null without a manager or while no listed record holds this frame; callers then act as if there
// were no viewer.
CXMonitor* CXMonitorSetFrm::OwnMonitor() const
{
    CXMonitorManager* manager = monitor_set_frm::Manager();
    if (manager == nullptr)
        return nullptr;
    for (int i = 0; i < manager->GetMonitorCount(); ++i) {
        auto* monitor = static_cast<CXMonitor*>(manager->GetMonitor(i));
        if (monitor != nullptr && monitor->GetFrame() == this)
            return monitor;
    }
    return nullptr;
}

BOOL CXMonitorSetFrm::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the frame's own painting off its child windows.
    cs.style |= WS_CLIPCHILDREN;
    cs.hMenu = nullptr;
    return CFrameWnd::PreCreateWindow(cs);
}

LRESULT CXMonitorSetFrm::OnCreateFrame(WPARAM, LPARAM)
{
    // Returning -1 makes the window creation fail, so nothing further is set up.
    if (Default() == -1)
        return -1;
    ModifyStyle(WS_BORDER, 0);
    DragAcceptFiles(m_hWnd, TRUE);
    return 0;
}

LRESULT CXMonitorSetFrm::OnDestroyFrame(WPARAM, LPARAM)
{
    Default();
    // The record must drop its pointer before this window object goes away.
    if (CXMonitorManager* manager = monitor_set_frm::Manager())
        manager->ForgetWindow(this);
    SetTheme(nullptr);
    return 0;
}

// Reporting the background as erased stops the system from filling it, which would flicker.
LRESULT CXMonitorSetFrm::OnEraseBackground(WPARAM, LPARAM) { return TRUE; }

// Default is not called, so the system draws no border of its own, even without a theme.
LRESULT CXMonitorSetFrm::OnNcPaintFrame(WPARAM, LPARAM)
{
    if (m_pTheme != nullptr)
        m_pTheme->DrawFrame(this);
    return 0;
}

LRESULT CXMonitorSetFrm::OnNcCalcSizeFrame(WPARAM wParam, LPARAM lParam)
{
    if (m_pTheme != nullptr && lParam != 0) {
        // lParam points to a RECT or to NCCALCSIZE_PARAMS, whose first member is a RECT, so one
        // cast serves both. The borders come off before Default, which works on from the reduced
        // rectangle.
        auto* r = reinterpret_cast<RECT*>(lParam);
        r->left += m_pTheme->GetBorder(BORDER_LEFT);
        r->top += m_pTheme->GetBorder(BORDER_TOP);
        r->right -= m_pTheme->GetBorder(BORDER_RIGHT);
        r->bottom -= m_pTheme->GetBorder(BORDER_BOTTOM);
    }
    return Default();
}

void CXMonitorSetFrm::PostMouseMoveToViewer(WPARAM, LPARAM lParam) const
{
    CXMonitor* monitor = OwnMonitor();
    const HWND viewer = monitor != nullptr ? monitor->GetViewerWindow() : nullptr;
    // Posted, so the hit test does not wait for the viewer.
    if (viewer != nullptr && ::IsWindowVisible(viewer))
        ::PostMessageW(viewer, WM_MOUSEMOVE, 0, lParam);
}

LRESULT CXMonitorSetFrm::OnNcHitTestFrame(WPARAM wParam, LPARAM lParam)
{
    const LRESULT hit = Default();
    CRect window;
    GetWindowRect(&window);
    // The cast to short keeps the sign: on a monitor above the primary one 0xFFF6 means -10, not
    // 65526.
    const int y = static_cast<short>(HIWORD(lParam));
    const int top = m_pTheme != nullptr ? m_pTheme->GetBorder(BORDER_TOP) : 0;
    // The theme's top border lies outside the client area, where the default answer can be
    // HTNOWHERE. Calling it a caption lets the frame be dragged there and brings clicks to
    // OnNcLButtonDownFrame.
    if (y < window.top + top && hit == HTNOWHERE)
        return HTCAPTION;
    PostMouseMoveToViewer(wParam, lParam);
    return hit;
}

// Default runs the system's caption drag and returns when it ends, so the rectangles are read
// afterwards. The work is done on the monitor at position 0, whichever frame was clicked, and only
// if its rectangle differs from the one it was created with.
LRESULT CXMonitorSetFrm::OnNcLButtonDownFrame(WPARAM wParam, LPARAM)
{
    Default();
    CXMonitorManager* manager = monitor_set_frm::Manager();
    if (wParam != HTCAPTION || manager == nullptr)
        return 0;
    IXMonitor* first = manager->GetMonitor(0);
    if (first == nullptr)
        return 0;
    RECT monitorRect{};
    first->GetMonitorRect(&monitorRect);
    const RECT creation = first->GetCreationRect();
    const HWND viewer = first->GetViewerWindow();
    if (EqualRect(&creation, &monitorRect) || viewer == nullptr)
        return 0;
    RECT r{};
    ::GetWindowRect(viewer, &r);
    first->SetMonitorRect(r.left, r.top, r.right, r.bottom);
    manager->MoveWorklistAndViewer(r, 1);
    return 0;
}

LRESULT CXMonitorSetFrm::OnSysCommandFrame(WPARAM wParam, LPARAM lParam)
{
    // Windows uses the low four bits itself; a double click on the caption sends 0xF032 for
    // SC_MAXIMIZE, 0xF030.
    const UINT command = static_cast<UINT>(wParam & 0xFFF0);
    if (command == SC_CLOSE || command == SC_MINIMIZE || command == SC_MAXIMIZE || command == SC_RESTORE
        || command == monitor_set_frm::kScHotKey) {
        // The command acts on the main window in place of this frame, with wParam passed on
        // unmasked.
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_SYSCOMMAND, wParam, lParam);
        return 0;
    }
    return Default();
}

LRESULT CXMonitorSetFrm::OnDropFilesFrame(WPARAM wParam, LPARAM)
{
    auto drop = reinterpret_cast<HDROP>(wParam);
    POINT point{};
    // False for a drop outside the client area, whose files are ignored.
    if (DragQueryPoint(drop, &point)) {
        CStringList files;
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t path[260] = {};
            DragQueryFileW(drop, i, path, 260);
            files.AddTail(CString(path));
        }
        CWnd* main = AfxGetMainWnd();
        // Sent, not posted, because the list lives on this stack frame; the receiver must copy
        // what it wants to keep.
        if (!files.IsEmpty() && main != nullptr)
            main->SendMessage(kMsgDroppedFiles, reinterpret_cast<WPARAM>(&files), 0);
        files.RemoveAll();
    }
    // Runs on every path, since the drop handle's memory must be released even when no file was
    // taken.
    DragFinish(drop);
    return 0;
}

LRESULT CXMonitorSetFrm::OnSizeFrame(WPARAM, LPARAM)
{
    Default();
    CXMonitor* monitor = OwnMonitor();
    const HWND viewer = monitor != nullptr ? monitor->GetViewerWindow() : nullptr;
    // The viewer is told the client size of this frame but is not moved or resized here.
    if (viewer != nullptr) {
        CRect client;
        GetClientRect(&client);
        ::PostMessageW(viewer, WM_SIZE, SIZE_RESTORED,
                       MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
    }
    return 0;
}

// Sees only messages taken from the queue; a hit test sent straight to the window goes to
// OnNcHitTestFrame alone.
BOOL CXMonitorSetFrm::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_NCHITTEST)
        PostMouseMoveToViewer(msg->wParam, msg->lParam);
    return CFrameWnd::PreTranslateMessage(msg);
}
