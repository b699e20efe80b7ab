/*
 * Shows a slightly see-through window that the user moves and sizes, and passes its rectangle to
 * the layout manager on OK. SetRect has to come before the window opens, because OnInitDialog
 * places the window by m_current and Restore goes back to m_start. While it is open, WindowProc
 * passes each new size to OnSized, which tracks the maximised state and places the buttons again,
 * and it sets the smallest size allowed. Report measures the window itself and does not use
 * m_current.
 */
#include "viewer/layout/VResizeModeDlg.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/DataExchange.h"
#include "ui/Layered.h"
#include "ui/User.h"
#include "ui/WinDef.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"

namespace vresizemodedlg {

constexpr UINT kButtonTheme = 901000022;
constexpr UINT kRestoreText = 1482;
constexpr int kMaximisedInset = 8;
// The screen below shows through, so that the user sees what the rectangle will hold.
constexpr BYTE kOpacity = 225;

CDialogTemplate MakeTemplate()
{
    using D = CVResizeModeDlg;
    // These sizes are dialog units; OnInitDialog replaces the window's size with the pixels of
    // m_current.
    CDialogTemplate t(L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 0, 200, 150, L"Tahoma", 9);
    t.DefPushButton(L"OK", D::kOK, 75, 40, 50, 14)
        .PushButton(L"Cancel", D::kCancel, 75, 60, 50, 14)
        .PushButton(L"Restore", D::kRestore, 75, 80, 50, 14);
    return t;
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

} // namespace vresizemodedlg

CVResizeModeDlg::CVResizeModeDlg(CWnd* parent) : m_template(vresizemodedlg::MakeTemplate())
{
    // The dialog is given a pointer to the template, which is a member so that it lives as long as
    // the dialog.
    InitModalIndirect(&m_template, parent);
}

CVResizeModeDlg::~CVResizeModeDlg() = default;

void CVResizeModeDlg::SetRect(int left, int top, int right, int bottom)
{
    m_current = CRect(left, top, right, bottom);
    m_start = m_current;
}

void CVResizeModeDlg::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(kOK), m_ok);
    DDX_Control(dx, static_cast<int>(kCancel), m_cancel);
    DDX_Control(dx, static_cast<int>(kRestore), m_restore);
}

BOOL CVResizeModeDlg::OnInitDialog()
{
    using namespace vresizemodedlg;
    // Comes first, because the base class runs DoDataExchange, which attaches the three buttons
    // that are themed and titled below.
    CEXDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    IXMonitorManager* monitors = Monitors();
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(window.CenterPoint().x, window.CenterPoint().y)
                                             : nullptr;
    // Without a monitor manager the window keeps the template's size and stays opaque.
    if (monitors == nullptr)
        return TRUE;
    m_zoomPercent = monitor != nullptr ? monitor->GetZoomPercent() : 100;
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint())))
        if (ITheme* t = resources->GetTheme(kButtonTheme))
            for (CEXButton* b : {&m_ok, &m_cancel, &m_restore})
                b->SetTheme(t);
    m_restore.SetWindowText(CVViewerMLSupport::GetString(kRestoreText));
    // The layered style has to be set before the opacity, which Windows accepts only for a layered
    // window.
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, kOpacity, LWA_ALPHA);
    SetWindowPos(nullptr, m_current.left, m_current.top, m_current.Width(), m_current.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    // Called directly too, since SetWindowPos sends no WM_SIZE when the size stays the same.
    LayoutButtons();
    return TRUE;
}

int CVResizeModeDlg::ButtonGap() const
{
    return 10 * (m_zoomPercent / 100);
}

void CVResizeModeDlg::LayoutButtons()
{
    // WM_SIZE can arrive while the window is being created, before the buttons are attached.
    if (m_ok.GetSafeHwnd() == nullptr)
        return;
    CRect button;
    m_ok.GetWindowRect(&button);
    const int w = button.Width();
    const int h = button.Height();
    const int g = ButtonGap();
    CRect client;
    GetClientRect(&client);
    // All three buttons take the size of OK. In a client area of 400 by 300, with buttons of 100
    // by 30 and a gap of 10, left is 150 and the tops are 120, 160 and 200.
    const int left = client.Width() / 2 - w / 2;
    int top = client.Height() / 2 - h;
    for (CEXButton* b : {&m_ok, &m_cancel, &m_restore}) {
        b->MoveWindow(left, top, w, h, TRUE);
        top += g + h;
    }
}

void CVResizeModeDlg::OnSized(WPARAM type, int width, int height)
{
    if (type == SIZE_MAXIMIZED)
        m_nMaximized = 1;
    else if (type == SIZE_RESTORED || type == SIZE_MINIMIZED)
        m_nMaximized = 0;
    // Skips the rest only when both sides are below the minimum, as for a minimised window, which
    // reports 0 by 0. The maximised state is updated before this.
    if (width < m_minimum.cx && height < m_minimum.cy)
        return;
    CRect client;
    GetClientRect(&client);
    // The first size that differs from m_start only clears the flag and leaves m_current as it
    // was. Other sizes store the client rectangle, whose left and top are 0.
    if (m_nFirstSize != 0 && client != m_start)
        m_nFirstSize = 0;
    else
        m_current = client;
    LayoutButtons();
}

CRect CVResizeModeDlg::ReportedRect() const
{
    CRect window;
    GetWindowRect(&window);
    // A maximised window with a sizing frame reaches past the edges of the screen: -8, -8, 1928,
    // 1088 becomes 0, 0, 1920, 1080.
    if (m_nMaximized != 0)
        window.DeflateRect(vresizemodedlg::kMaximisedInset, vresizemodedlg::kMaximisedInset);
    return window;
}

void CVResizeModeDlg::Report()
{
    IXMonitorManager* monitors = vresizemodedlg::Monitors();
    // When maximised, nothing is reported unless monitor 0 is known; OK closes the window all the
    // same.
    if (m_nMaximized != 0 && (monitors == nullptr || monitors->GetMonitor(0) == nullptr))
        return;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return;
    const CRect r = ReportedRect();
    layout->SetResizeRect(r.left, r.top, r.right, r.bottom);
}

void CVResizeModeDlg::OnRestore()
{
    // Moving the window sends WM_SIZE if its size changes, and that places the buttons again.
    MoveWindow(m_start.left, m_start.top, m_start.Width(), m_start.Height(), TRUE);
    Invalidate();
}

BOOL CVResizeModeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The buttons have ids of their own, so Escape, which Windows sends as IDCANCEL, goes on to
    // the base class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kOK: Report(); EndDialog(IDOK); return TRUE;
        case kCancel: EndDialog(IDCANCEL); return TRUE;
        case kRestore: OnRestore(); return TRUE;
        default: break;
        }
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

LRESULT CVResizeModeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        OnSized(wParam, LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    // Windows sends this message early in creation, before the window object has its handle, hence
    // the second test.
    if (message == WM_GETMINMAXINFO && GetSafeHwnd() != nullptr) {
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        IXMonitorManager* monitors = vresizemodedlg::Monitors();
        POINT cursor{};
        ::GetCursorPos(&cursor);
        IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(cursor.x, cursor.y) : nullptr;
        RECT area{0, 0, 0, 0};
        if (monitor != nullptr && lParam != 0) {
            monitor->GetMonitorRect(&area);
            // A third of the monitor under the cursor: 640 by 360 on one of 1920 by 1080. It is
            // set after the base class has handled the message, so that these values stand.
            // Without a monitor the earlier minimum stays.
            m_minimum = CSize((area.right - area.left) / 3, (area.bottom - area.top) / 3);
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize.x = m_minimum.cx;
            info->ptMinTrackSize.y = m_minimum.cy;
        }
        return result;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
