/*
 * Sets up the viewer's top-level window and carries its position from one run to the next.
 * OnCreate first places the frame, then creates and docks the two bars. PlaceFrame takes the
 * rectangle from the command line or from the profile values that DestroyWindow wrote. WindowProc
 * hands messages to m_nc, along with a callback into CFrameWnd for the default handling.
 * OnEcgRunning lets another process pass a file name through a global atom, which is read, deleted
 * and opened here.
 */
#include "Kestrin/MainFrame.h"

#include "Kestrin/JqEcgApp.h"
#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/KestrinIds.h"

#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXResMngr.h"
#include "base/Process.h"
#include "ui/Atom.h"
#include "ui/FrameworkIds.h"
#include "ui/User.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(CJqEcgApp::s_msgEcgRunning, OnEcgRunning)
END_MESSAGE_MAP()

namespace main_frame {

constexpr UINT kFrameThemeId = 917000022;
constexpr LPCWSTR kSection = L"Window Size";

// One field of the placement block: digits (with a sign) up to the delimiter.
bool ReadField(const wchar_t*& p, wchar_t delimiter, int& value)
{
    while (*p == L' ')
        ++p;
    wchar_t* end = nullptr;
    const long v = std::wcstol(p, &end, 10);
    // No digits were consumed, so an empty field fails instead of counting as 0.
    if (end == p)
        return false;
    while (*end == L' ')
        ++end;
    if (*end != delimiter)
        return false;
    // The value and the read position change only on success; p then stands just past the
    // delimiter, ready for the next field.
    value = static_cast<int>(v);
    p = end + 1;
    return true;
}

// A rectangle saved on a larger screen, brought within the work area of the monitor it lies
// most on: no larger than that area, and moved inside it, so that the caption and the bars
// stay in reach. A rectangle that fits stays as it was.
RECT WithinWorkArea(RECT r)
{
    MONITORINFO monitor{sizeof(monitor), {}, {}, 0};
    // A rectangle that touches no monitor, such as one saved on a screen since unplugged, is
    // measured against the primary one.
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return r;
    const RECT& work = monitor.rcWork;
    // Limiting the size first keeps the upper bound of each clamp below from falling under its
    // lower bound. With a work area 1920 wide starting at 0, a frame from 1800 to 2600 keeps its
    // width of 800 and moves to left 1120.
    const int width = std::min(r.right - r.left, work.right - work.left);
    const int height = std::min(r.bottom - r.top, work.bottom - work.top);
    const int left =
        std::clamp(static_cast<int>(r.left), static_cast<int>(work.left), static_cast<int>(work.right) - width);
    const int top =
        std::clamp(static_cast<int>(r.top), static_cast<int>(work.top), static_cast<int>(work.bottom) - height);
    return RECT{left, top, left + width, top + height};
}

// Null without a resource manager or when the id yields no theme of this type. The constructor
// calls this, so the manager has to exist before the frame does.
const CEXFrameWndTheme* FrameTheme()
{
    CEXResMngr* manager = CJqEcgApp::ResourceManager();
    return manager ? dynamic_cast<const CEXFrameWndTheme*>(manager->GetTheme(kFrameThemeId)) : nullptr;
}

} // namespace main_frame

CMainFrame::CMainFrame() : m_nc(main_frame::FrameTheme(), true) {}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_nc.WindowProc(*this, message, wParam, lParam,
                           [this](UINT m, WPARAM w, LPARAM l) { return CFrameWnd::WindowProc(m, w, l); });
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Without this style the framework leaves document titles out of the caption, which stays as
    // set here.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    cs.lpszName = L"Waveform Viewer";
    return TRUE;
}

BOOL CMainFrame::ParsePlacement(const CString& commandLine, RECT& frame)
{
    const int bar = commandLine.Find(L'|');
    if (bar < 0)
        return FALSE;
    const wchar_t* p = commandLine.GetString() + bar + 1;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!main_frame::ReadField(p, L',', top) || !main_frame::ReadField(p, L',', left) ||
        !main_frame::ReadField(p, L',', bottom) || !main_frame::ReadField(p, L'|', right))
        return FALSE;
    // The block lists top before left, while RECT starts with left: "|10,20,700,1000|" gives left
    // 20, top 10, right 1000, bottom 700. On failure the caller's rectangle is untouched.
    frame = RECT{left, top, right, bottom};
    return TRUE;
}

void CMainFrame::PlaceFrame()
{
    CWinApp* app = AfxGetApp();
    RECT r{};
    const CString commandLine = app != nullptr ? app->m_lpCmdLine : CString();
    if (!ParsePlacement(commandLine, r) && app != nullptr) {
        // Coordinates left of or above the primary monitor are negative; the cast turns the
        // unsigned profile value back into them.
        r.left = static_cast<int>(app->GetProfileInt(main_frame::kSection, L"Left", 0));
        r.top = static_cast<int>(app->GetProfileInt(main_frame::kSection, L"Top", 0));
        r.right = static_cast<int>(app->GetProfileInt(main_frame::kSection, L"Right", GetSystemMetrics(SM_CXSCREEN)));
        r.bottom = static_cast<int>(app->GetProfileInt(main_frame::kSection, L"Bottom", GetSystemMetrics(SM_CYSCREEN)));
        r = main_frame::WithinWorkArea(r);
    }
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    // The frame is made without a menu bar, so there is none to remove.
    PlaceFrame();
    // The frame must accept docking before a bar can be docked to it, and each bar needs its own
    // EnableDocking before DockControlBar.
    EnableDocking(CBRS_ALIGN_ANY);
    if (!m_wndDlgBar.Create(this, kestrin::IDD_CONTROL_BAR, CBRS_TOP, AFX_IDW_DIALOGBAR))
        return -1;
    m_wndDlgBar.EnableDocking(CBRS_ALIGN_TOP);
    m_wndDlgBar.SetWindowText(L" DICOM Waveform Contorl Dialog");
    DockControlBar(&m_wndDlgBar);
    if (!m_wndInfoBar.Create(this, kestrin::IDD_INFO_BAR, CBRS_LEFT | CBRS_RIGHT, AFX_IDW_DIALOGBAR))
        return -1;
    m_wndInfoBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    m_wndInfoBar.SetWindowText(L" DICOM Information");
    DockControlBar(&m_wndInfoBar, CBRS_ALIGN_RIGHT);
    // The information bar starts hidden, though already docked at its place.
    ShowControlBar(&m_wndInfoBar, FALSE, FALSE);
    return 0;
}

BOOL CMainFrame::DestroyWindow()
{
    // The rectangle has to be read while the window still exists, so it is saved before the base
    // class destroys it.
    if (m_hWnd != nullptr)
        if (CWinApp* app = AfxGetApp()) {
            RECT r{};
            GetWindowRect(&r);
            app->WriteProfileInt(main_frame::kSection, L"Left", r.left);
            app->WriteProfileInt(main_frame::kSection, L"Top", r.top);
            app->WriteProfileInt(main_frame::kSection, L"Right", r.right);
            app->WriteProfileInt(main_frame::kSection, L"Bottom", r.bottom);
        }
    return CFrameWnd::DestroyWindow();
}

BOOL CMainFrame::SetDocument(CJqEcgDoc* doc)
{
    m_wndInfoBar.SetDocument(doc);
    m_wndDlgBar.SetDocument(doc);
    return TRUE;
}

LRESULT CMainFrame::OnEcgRunning(WPARAM atom, LPARAM senderProcess)
{
    // A message this process sent itself is ignored, and its atom is left alone for the receiver.
    if (static_cast<DWORD>(senderProcess) == GetCurrentProcessId())
        return 0;
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    SetForegroundWindow();
    wchar_t buffer[500] = {};
    const UINT read = GlobalGetAtomNameW(static_cast<ATOM>(atom), buffer, 500);
    // At most 499 characters are kept, so the terminator always fits.
    buffer[read < 500 ? read : 499] = L'\0';
    // The atom has done its work once read.
    GlobalDeleteAtom(static_cast<ATOM>(atom));
    // An atom that cannot be read opens nothing, though the window has already come to the front.
    if (read > 0)
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(buffer);
    return 0;
}
