#include "api/dialogs/VKeyImageNoteDlg.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "api/framework/ApiHelpers.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace vkeyimagenotedlg {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;

} // namespace vkeyimagenotedlg

CVKeyImageNoteDlg::CVKeyImageNoteDlg(CWnd* parent) : CEXDialog(RegisteredTemplate(), parent) {}

CVKeyImageNoteDlg::~CVKeyImageNoteDlg() = default;

UINT CVKeyImageNoteDlg::RegisteredTemplate()
{
    static const bool registered = [] {
        constexpr DWORD kLine = ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;
        CDialogTemplate dialog(L"Key Image", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 211, 169,
                               L"Tahoma", 9);
        dialog.LText(L"Title :", -1, 7, 9, 50, 8)
            .EditText(kTitle, 60, 7, 144, 12, kLine)
            .LText(L"Sub Title :", -1, 7, 25, 50, 8)
            .EditText(kSubTitle, 60, 23, 144, 12, kLine)
            .LText(L"Description :", -1, 7, 41, 50, 8)
            .EditText(kDescription, 60, 39, 144, 60, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL)
            .LText(L"Creator :", -1, 7, 107, 50, 8)
            .EditText(kCreator, 60, 105, 144, 12, kLine)
            .LText(L"Date Time :", -1, 7, 123, 50, 8)
            .EditText(kDateTime, 60, 121, 144, 12, kLine)
            .PushButton(L"Close", kClose, 154, 148, 50, 14);
        AfxRegisterDialogTemplate(static_cast<UINT>(IDD), dialog);
        return true;
    }();
    (void)registered;
    return IDD;
}

INT_PTR CVKeyImageNoteDlg::DoModal()
{
    return CEXDialog::DoModal();
}

BOOL CVKeyImageNoteDlg::OnInitDialog()
{
    namespace k = vkeyimagenotedlg;
    CEXDialog::OnInitDialog();
    const UINT ids[5] = {kTitle, kSubTitle, kDescription, kCreator, kDateTime};
    const CString* texts[5] = {&m_strTitle, &m_strSubTitle, &m_strDescription, &m_strCreator, &m_strDateTime};
    for (int i = 0; i < 5; ++i) {
        m_edits[i].SubclassDlgItem(ids[i], this);
        m_edits[i].SetWindowText(*texts[i]);
    }
    m_close.SubclassDlgItem(kClose, this);
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(k::kDialogTheme));
        for (CEXEdit& edit : m_edits)
            edit.SetTheme(resources->GetTheme(k::kEditTheme));
        m_close.SetTheme(resources->GetTheme(k::kButtonTheme));
    }
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    return TRUE;
}

void CVKeyImageNoteDlg::OnBtClose()
{
    EndDialog(IDCANCEL);
}

BOOL CVKeyImageNoteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kClose && HIWORD(wParam) == BN_CLICKED) {
        OnBtClose();
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
