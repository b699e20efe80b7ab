/*
 * Asks for one of two user groups in a small modal dialog whose template is built in memory. The
 * constructor only prepares the template; controls, themes and list rows are set up in
 * OnInitDialog. The choice lives in m_selection as the displayed text: it picks the row when the
 * dialog opens, and each change in the list writes the new text back to it.
 */
#include "viewer/protocol/VHPCopy.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"

namespace vhpcopy {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L" User Group", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 160, 62, L"Tahoma", 9);
    t.LText(L" User Group", CVHPCopy::kLabel, 8, 10, 50, 10)
        .ComboBox(CVHPCopy::kGroups, 60, 8, 92, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .DefPushButton(L"OK", IDOK, 44, 40, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 102, 40, 50, 14);
    return t;
}

} // namespace vhpcopy

CVHPCopy::CVHPCopy(CWnd* parent) : m_template(vhpcopy::MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVHPCopy::~CVHPCopy() = default;

BOOL CVHPCopy::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    m_ok.SubclassDlgItem(IDOK, this);
    m_label.SubclassDlgItem(kLabel, this);
    m_groups.SubclassDlgItem(kGroups, this);
    CRect window;
    GetWindowRect(&window);
    // The manager and each theme may be absent; the controls concerned are then left unthemed.
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()))) {
        if (ITheme* theme = resources->GetTheme(vhpcopy::kDialogTheme))
            SetTheme(theme);
        if (ITheme* theme = resources->GetTheme(vhpcopy::kComboTheme))
            m_groups.SetTheme(theme);
        if (ITheme* theme = resources->GetTheme(vhpcopy::kButtonTheme)) {
            m_ok.SetTheme(theme);
            m_cancel.SetTheme(theme);
        }
        if (ITheme* theme = resources->GetTheme(vhpcopy::kStaticTheme))
            m_label.SetTheme(theme);
    }
    m_groups.AddString(CVViewerMLSupport::GetString(kSiteText));
    m_groups.AddString(CVViewerMLSupport::GetString(kUserText));
    int found = -1;
    for (int i = 0; i < m_groups.GetCount() && found < 0; ++i) {
        CString text;
        m_groups.GetLBText(i, text);
        if (text == m_selection)
            found = i;
    }
    // A text that matches no row is replaced by that of the first, so OK without touching the list
    // still yields a listed group.
    if (found < 0) {
        found = 0;
        m_groups.GetLBText(0, m_selection);
    }
    // SetCurSel sends no CBN_SELCHANGE, so m_selection has to be right before this point.
    m_groups.SetCurSel(found);
    return TRUE;
}

BOOL CVHPCopy::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kGroups && HIWORD(wParam) == CBN_SELCHANGE) {
        const int chosen = m_groups.GetCurSel();
        if (chosen >= 0)
            m_groups.GetLBText(chosen, m_selection);
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
