/*
 * Opens the main window at a placement from the command line or else from the profile, docks a
 * tool strip at its top, and saves the placement when the window is destroyed. Window messages go
 * through m_nc, which gets a callback into CFrameWnd's own handling. A registered message lets
 * another process pass a document path as a global atom; the frame opens it and comes to the
 * front.
 */
#include "Torvel/MainFrame.h"

#include "Torvel/TorvelApp.h"
#include "Torvel/TorvelIds.h"

#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXResMngr.h"
#include "base/DebugOutput.h"
#include "base/Process.h"
#include "ui/Atom.h"
#include "ui/User.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_REGISTERED_MESSAGE(CTorvelApp::s_msgOpenDocument, OnOpenDocumentMessage)
END_MESSAGE_MAP()

namespace torvel_frame {

constexpr UINT kFrameThemeId = 917000022;
constexpr LPCWSTR kPlacementSection = L"Window Size";

// The decimal number at the start of the field; 0 when it is none.
int PlacementField(const wchar_t* field)
{
    // wcstol stops at the first character that is not part of the number, so "120,40" gives 120; a
    // minus sign is accepted.
    return static_cast<int>(std::wcstol(field, nullptr, 10));
}

} // namespace torvel_frame

namespace torvel_frame {

const CEXFrameWndTheme* FrameTheme()
{
    // The result is null without a resource manager, and also when the ID belongs to a theme of
    // another type.
    CEXResMngr* manager = CTorvelApp::ResourceManager();
    return manager ? dynamic_cast<const CEXFrameWndTheme*>(manager->GetTheme(kFrameThemeId)) : nullptr;
}

} // namespace torvel_frame

CMainFrame::CMainFrame() : m_nc(torvel_frame::FrameTheme(), false) {}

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
    // The caption shows the window title alone, and the frame has no menu.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    cs.lpszName = L"Torvel";
    return TRUE;
}

// Reads four numbers after the first "|"; fields that are missing stay 0. FALSE means there was no
// "|", and frame is then left unchanged.
BOOL CMainFrame::ReadPlacement(const CString& commandLine, RECT& frame)
{
    const int bar = commandLine.Find(L'|');
    if (bar < 0)
        return FALSE;
    int values[4] = {};
    int start = bar + 1;
    for (int i = 0; i < 4 && start <= commandLine.GetLength(); ++i) {
        values[i] = torvel_frame::PlacementField(commandLine.GetString() + start);
        const int next = commandLine.Find(i < 3 ? L',' : L'|', start);
        if (next < 0)
            break;
        start = next + 1;
    }
    // The text runs top, left, bottom, right, but RECT starts with left: "|10,20,600,800|" gives
    // left 20, top 10, right 800, bottom 600, a window 780 wide and 590 high.
    frame = RECT{values[1], values[0], values[3], values[2]};
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    CWinApp* app = AfxGetApp();
    RECT r{};
    // With neither a placement in the text nor a saved one, the defaults cover the whole primary
    // screen.
    if (!ReadPlacement(app != nullptr ? app->m_lpCmdLine : CString(), r) && app != nullptr) {
        r.left = static_cast<int>(app->GetProfileInt(torvel_frame::kPlacementSection, L"Left", 0));
        r.top = static_cast<int>(app->GetProfileInt(torvel_frame::kPlacementSection, L"Top", 0));
        r.right = static_cast<int>(
            app->GetProfileInt(torvel_frame::kPlacementSection, L"Right", GetSystemMetrics(SM_CXSCREEN)));
        r.bottom = static_cast<int>(
            app->GetProfileInt(torvel_frame::kPlacementSection, L"Bottom", GetSystemMetrics(SM_CYSCREEN)));
    }
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    EnableDocking(CBRS_ALIGN_ANY);
    if (!m_wndToolBar.Create(this, torvel::IDD_TOOL_STRIP, CBRS_TOP, torvel::AFX_IDW_TOOLBAR))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_TOP);
    DockControlBar(&m_wndToolBar);
    return 0;
}

BOOL CMainFrame::DestroyWindow()
{
    if (m_hWnd != nullptr)
        if (CWinApp* app = AfxGetApp()) {
            // Read before the base call, while the window still exists. The edges are stored as
            // OnCreate reads them back.
            RECT r{};
            GetWindowRect(&r);
            app->WriteProfileInt(torvel_frame::kPlacementSection, L"Left", r.left);
            app->WriteProfileInt(torvel_frame::kPlacementSection, L"Top", r.top);
            app->WriteProfileInt(torvel_frame::kPlacementSection, L"Right", r.right);
            app->WriteProfileInt(torvel_frame::kPlacementSection, L"Bottom", r.bottom);
        }
    return CFrameWnd::DestroyWindow();
}

LRESULT CMainFrame::OnOpenDocumentMessage(WPARAM atom, LPARAM senderProcess)
{
    OutputDebugStringW(L"Recieve global message");
    // A broadcast also reaches its sender, which must not open its own document again or delete
    // the atom.
    if (static_cast<DWORD>(senderProcess) == GetCurrentProcessId())
        return 0;
    wchar_t path[256] = {};
    const UINT read = GlobalGetAtomNameW(static_cast<ATOM>(atom), path, 256);
    // Ends the text within the buffer in each case; a read of 0 leaves it empty, and no document
    // is opened.
    path[read < 256 ? read : 255] = L'\0';
    OutputDebugStringW(path);
    if (read > 0)
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(path);
    SetForegroundWindow();
    // The receiver releases the atom, and only after the name has been copied out.
    GlobalDeleteAtom(static_cast<ATOM>(atom));
    return 0;
}
