/*
 * Collects the settings for sending the selected images in a modal dialog and leaves them in the
 * public fields. The caller sets the fields before DoModal; OnInitDialog copies them into the
 * controls, and OnOK copies the controls back. The constructor registers the in-memory template
 * before the base class is given its name, and DoModal makes the plug-in's module the resource
 * module for the length of the call. The sending itself is left to the caller.
 */
#include "view2d/VEmailSendDlg.h"

#include "Wendril/EXResMngr.h"
#include "ui/ResourceModule.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/PlimsorEntry.h"

namespace vemailsenddlg {

using Dialog = CVEmailSendDlg;

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;

const CDialogTemplate& EmailTemplate()
{
    static const CDialogTemplate dialog = [] {
        constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
        CDialogTemplate t(L"Email Sending", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 230, 150,
                          L"Tahoma", 9);
        // OnInitDialog reads this caption back as the format of the count, so a changed caption
        // needs its "%d".
        t.LText(L"%d images Selected", Dialog::kCountLabel, 10, 8, 200, 12);
        t.LText(L"Subject", Dialog::kSubjectLabel, 10, 26, 60, 12);
        t.EditText(Dialog::kSubjectEdit, 74, 24, 146, 14, kEdit);
        t.LText(L"Filename Prefix", Dialog::kPrefixLabel, 10, 46, 60, 12);
        t.EditText(Dialog::kPrefixEdit, 74, 44, 146, 14, kEdit);
        t.AutoRadioButton(L"DICOM File", Dialog::kDicomFiles, 18, 78, 90, 12, WS_GROUP | WS_TABSTOP);
        t.AutoRadioButton(L"JPEG Converted", Dialog::kJpegFiles, 118, 78, 90, 12);
        t.AutoCheckBox(L"with report", Dialog::kWithReport, 10, 104, 120, 12, WS_GROUP | WS_TABSTOP);
        t.DefPushButton(L"Send", IDOK, 112, 126, 52, 15, WS_TABSTOP);
        t.PushButton(L"Cancel", IDCANCEL, 168, 126, 52, 15, WS_TABSTOP);
        // The frame follows what it frames: it draws over the dialog's pixels.
        t.GroupBox(L"Attaching image format", Dialog::kFormatGroup, 10, 64, 210, 32);
        return t;
    }();
    return dialog;
}

void RegisterEmailTemplate()
{
    // Runs once per process; later dialogs reuse the registered template.
    static const bool registered = [] {
        v2dsettings::RegisterTemplate(Dialog::kTemplate, EmailTemplate());
        return true;
    }();
    (void)registered;
}

// The plug-in's module is the resource module while the dialog runs.
class EmailResourceScope {
public:
    EmailResourceScope() : m_previous(AfxGetResourceHandle())
    {
        // A null module leaves the handle alone, and the destructor restores the value saved above
        // in either case.
        if (HINSTANCE module = ::Get2DModuleInstance())
            AfxSetResourceHandle(module);
    }
    ~EmailResourceScope() { AfxSetResourceHandle(m_previous); }
    EmailResourceScope(const EmailResourceScope&) = delete;
    EmailResourceScope& operator=(const EmailResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};

} // namespace vemailsenddlg

// The template is registered inside the base class's argument, since the base constructor runs
// before this body.
CVEmailSendDlg::CVEmailSendDlg(CWnd* parent)
    : CEXDialog((vemailsenddlg::RegisterEmailTemplate(), v2dsettings::TemplateName(kTemplate)), parent)
{
}

CVEmailSendDlg::~CVEmailSendDlg() = default;

INT_PTR CVEmailSendDlg::DoModal()
{
    // Lives until the base call has returned, so the handle is put back on each way out of the
    // modal loop.
    vemailsenddlg::EmailResourceScope resources;
    return CEXDialog::DoModal();
}

BOOL CVEmailSendDlg::OnInitDialog()
{
    namespace d = vemailsenddlg;
    CEXDialog::OnInitDialog();
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    if (resources != nullptr)
        SetTheme(resources->GetTheme(d::kDialogTheme));
    for (int id : {kSubjectEdit, kPrefixEdit})
        m_controls.Edit(this, id, resources, d::kEditTheme);
    for (int id : {IDOK, IDCANCEL, static_cast<int>(kWithReport), static_cast<int>(kDicomFiles),
                   static_cast<int>(kJpegFiles), static_cast<int>(kFormatGroup)})
        m_controls.Button(this, id, resources, d::kButtonTheme);
    // The caption must be read before SetDlgItemText replaces it with the finished count further
    // down.
    CString format;
    GetDlgItemText(kCountLabel, format);
    for (int id : {kSubjectLabel, kPrefixLabel, kCountLabel})
        m_controls.Label(this, id, resources, d::kStaticTheme);
    SetDlgItemText(kPrefixEdit, m_strFilePrefix);
    SetDlgItemText(kSubjectEdit, m_strSubject);
    // The label's own text is the format of the count; only a "%d" goes into it.
    CString count;
    // The caption serves as the format when it holds a "%d" with no '%' after it. "%d images
    // Selected" with 3 images gives "3 images Selected", while "%d of %d" falls back to the
    // built-in text.
    count.Format(format.Find(L"%d") >= 0 && format.Find(L'%', format.Find(L"%d") + 1) < 0 ? format.GetString()
                                                                                           : L"%d images Selected",
                 m_nSelectedCount);
    SetDlgItemText(kCountLabel, count);
    // Format 1 checks the JPEG button; every other value falls to DICOM, so one of the two is
    // always chosen at the start.
    CheckRadioButton(kDicomFiles, kJpegFiles, m_nAttachFormat == 1 ? kJpegFiles : kDicomFiles);
    CheckDlgButton(kWithReport, m_bWithReport != 0 ? BST_CHECKED : BST_UNCHECKED);
    const float ratio = v2dsettings::RatioUnder(this);
    if (ratio != 1.0F) {
        // The window's size is read before the children are moved and then scaled as a whole: 460
        // by 300 at 1.5 becomes 690 by 450. SWP_NOMOVE keeps the corner, hence the centring
        // afterwards.
        CRect rect;
        GetWindowRect(&rect);
        RegChildInfo();
        MoveChildByChildInfo(ratio);
        SetWindowPos(nullptr, 0, 0, static_cast<int>(rect.Width() * ratio), static_cast<int>(rect.Height() * ratio),
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    CenterWindow();
    return TRUE;
}

void CVEmailSendDlg::OnOK()
{
    // The fields are written back here only, so a dialog left by Cancel keeps the values the
    // caller put in. Both numbers come back as exactly 0 or 1.
    m_bWithReport = IsDlgButtonChecked(kWithReport) == BST_CHECKED ? 1 : 0;
    m_nAttachFormat = IsDlgButtonChecked(kJpegFiles) == BST_CHECKED ? 1 : 0;
    GetDlgItemText(kPrefixEdit, m_strFilePrefix);
    GetDlgItemText(kSubjectEdit, m_strSubject);
    EndDialog(IDOK);
}
