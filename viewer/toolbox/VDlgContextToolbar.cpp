#include "viewer/toolbox/VDlgContextToolbar.h"

#include "ui/Button.h"
#include "viewer/module/ViewerMLSupport.h"

namespace {
constexpr UINT kContextToolbarCaption = 1354;
constexpr UINT kContextToolbarHide = 1355;
} // namespace

CVDlgContextToolbar::CVDlgContextToolbar(const CString& text, CWnd* parent) : m_template(MakeTemplate()), m_text(text)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgContextToolbar::~CVDlgContextToolbar() = default;

CDialogTemplate CVDlgContextToolbar::MakeTemplate()
{
    CDialogTemplate dialog(L"Context toolbar", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 200, 70);
    dialog.LText(L"", kTextId, 7, 7, 186, 20)
        .AutoCheckBox(L"", kHideId, 7, 30, 186, 10)
        .DefPushButton(L"OK", IDOK, 143, 50, 50, 14);
    return dialog;
}

BOOL CVDlgContextToolbar::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CVViewerMLSupport::GetString(kContextToolbarCaption));
    SetDlgItemText(kTextId, m_text);
    SetDlgItemText(kHideId, CVViewerMLSupport::GetString(kContextToolbarHide));
    return TRUE;
}

void CVDlgContextToolbar::OnOK()
{
    if (auto* hide = static_cast<CButton*>(GetDlgItem(kHideId)); hide != nullptr)
        m_hide = hide->GetCheck() == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}
