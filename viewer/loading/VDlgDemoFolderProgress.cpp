/*
 * Builds a small progress dialog from a template made in code, themes it, centres it and shows a
 * position as a bar and a percentage. SetRange only stores values that OnInitDialog hands to the
 * bar, so it has to come before CreateModeless. Cancel and OK hide the window without destroying
 * it.
 */
#include "viewer/loading/VDlgDemoFolderProgress.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ApiHelpers.h"
#include "ui/DataExchange.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

namespace vdlgdemofolderprogress {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kProgressTheme = 908000022;

CDialogTemplate MakeTemplate()
{
    using D = CVDlgDemoFolderProgress;
    // The controls keep a margin of 7 dialog units: 7 + 145 + 7 is the width 159, and 27 + 14 + 7
    // the height 48.
    CDialogTemplate t(L"Demo Folder", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 159, 48, L"Tahoma", 9);
    t.LText(L"Loading for DemoFolder....", D::kText, 7, 13, 145, 8)
        .Control(L"", D::kProgress, L"msctls_progress32", WS_BORDER, 7, 27, 145, 14);
    return t;
}

} // namespace vdlgdemofolderprogress

CVDlgDemoFolderProgress::CVDlgDemoFolderProgress(CWnd* parent)
    : CEXDialog(), m_template(vdlgdemofolderprogress::MakeTemplate())
{
    m_pParentWnd = parent;
}

CVDlgDemoFolderProgress::~CVDlgDemoFolderProgress()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVDlgDemoFolderProgress::CreateModeless()
{
    return CreateIndirect(&m_template, m_pParentWnd);
}

void CVDlgDemoFolderProgress::SetRange(int range)
{
    m_nRange = range;
    m_nPosition = 0;
}

void CVDlgDemoFolderProgress::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(kText), m_text);
    DDX_Control(dx, static_cast<int>(kProgress), m_progress);
}

BOOL CVDlgDemoFolderProgress::OnInitDialog()
{
    using namespace vdlgdemofolderprogress;
    CEXDialog::OnInitDialog();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(cursor))) {
        if (ITheme* t = resources->GetTheme(kDialogTheme))
            SetTheme(t);
        if (ITheme* t = resources->GetTheme(kStaticTheme))
            m_text.SetTheme(t);
        if (ITheme* t = resources->GetTheme(kProgressTheme))
            m_progress.SetTheme(t);
    }
    m_progress.FixThickness(1);
    // Centred on the monitor under the mouse cursor.
    RECT monitor{0, 0, 0, 0};
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (IXMonitor* under = monitors != nullptr ? monitors->GetMonitorAtPoint(cursor.x, cursor.y) : nullptr)
        under->GetMonitorRect(&monitor);
    CRect window;
    GetWindowRect(&window);
    // The rectangle stays all zero when no monitor was found, and the window then keeps its place.
    // Adding left and right serves a second monitor too: from 1920 to 3840, a window 400 wide goes
    // to 2680.
    if (monitor.right > monitor.left && monitor.bottom > monitor.top)
        SetWindowPos(nullptr, (monitor.left + monitor.right - window.Width()) / 2,
                     (monitor.top + monitor.bottom - window.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_progress.SetRange32(0, m_nRange);
    m_progress.SetPos(m_nPosition);
    return TRUE;
}

int CVDlgDemoFolderProgress::UpdateProgress(int value)
{
    m_nPosition = value;
    // Child controls of a hidden dialog are not visible either, so after OK or Cancel only the
    // stored position changes.
    if (m_progress.GetSafeHwnd() != nullptr && m_progress.IsWindowVisible())
        m_progress.SetPos(value);
    if (m_text.GetSafeHwnd() != nullptr && m_text.IsWindowVisible()) {
        CString text;
        // Worked in double and cut to an int: 200 of 300 shows 66, and a range of 0 shows 0
        // instead of dividing.
        text.Format(L"Loading for DemoFolder....%d %%", m_nRange != 0 ? static_cast<int>(m_nPosition * 100.0 / m_nRange) : 0);
        m_text.SetWindowText(text);
    }
    return 0;
}

CString CVDlgDemoFolderProgress::GetText() const
{
    CString text;
    if (m_text.GetSafeHwnd() != nullptr)
        m_text.GetWindowText(text);
    return text;
}

void CVDlgDemoFolderProgress::OnCancel()
{
    if (m_onCancel)
        m_onCancel();
    ShowWindow(SW_HIDE);
}

// Hides without calling the cancel handler, so the owner is not told and may go on feeding
// positions.
void CVDlgDemoFolderProgress::OnOK()
{
    ShowWindow(SW_HIDE);
}
