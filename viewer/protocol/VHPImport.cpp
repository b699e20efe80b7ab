#include "viewer/protocol/VHPImport.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/DialogTemplate.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <mutex>

namespace vhpimport {

constexpr UINT kEmptyNameText = 1062;
constexpr UINT kTakenNameText = 1063;
constexpr UINT kInvalidNameText = 1070;
constexpr UINT kUncheckedText = 1075;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kStaticTheme = 912000022;
constexpr wchar_t kCheckCaption[] = L"Check name";
constexpr wchar_t kValidateCaption[] = L"Validate";

void RegisterTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"Import hanging protocol", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 220, 78,
                          L"Tahoma", 8);
        t.DefPushButton(L"OK", IDOK, 108, 58, 50, 14)
            .PushButton(L"Cancel", IDCANCEL, 163, 58, 50, 14)
            .LText(L"Hanging protocol name", CVHPImport::kNameLabel, 7, 7, 206, 9)
            .LText(L"Check the name before saving.", CVHPImport::kCheckLabel, 7, 40, 206, 9)
            .EditText(CVHPImport::kPrefix, 7, 19, 50, 13, ES_AUTOHSCROLL)
            .EditText(CVHPImport::kName, 61, 19, 100, 13, ES_AUTOHSCROLL)
            .PushButton(kCheckCaption, CVHPImport::kCheck, 165, 19, 48, 14);
        AfxRegisterDialogTemplate(CVHPImport::kTemplateId, t);
    });
}

} // namespace vhpimport

BEGIN_MESSAGE_MAP(CVHPImport, CEXDialog)
    ON_EN_CHANGE(CVHPImport::kName, OnNameChange)
    ON_BN_CLICKED(CVHPImport::kCheck, OnCheckName)
END_MESSAGE_MAP()

CVHPImport::CVHPImport(CWnd* parent) : CEXDialog(kTemplateId, parent)
{
    vhpimport::RegisterTemplate();
}

CVHPImport::~CVHPImport() = default;

void CVHPImport::SplitName(const CString& name, CString& prefix, CString& typed)
{
    const int first = name.Find(L'-');
    const int second = first >= 0 ? name.Find(L'-', first + 1) : -1;
    if (second < 0) {
        prefix.Empty();
        typed = name;
        return;
    }
    prefix = name.Left(second);
    typed = name.Mid(second + 1);
}

void CVHPImport::ApplyThemes()
{
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    const auto themed = [&](auto& control, UINT id, UINT theme) {
        if (control.SubclassDlgItem(id, this) && resources != nullptr)
            if (ITheme* found = resources->GetTheme(theme))
                control.SetTheme(found);
    };
    themed(m_ok, IDOK, vhpimport::kButtonTheme);
    themed(m_cancel, IDCANCEL, vhpimport::kButtonTheme);
    themed(m_check, kCheck, vhpimport::kButtonTheme);
    themed(m_nameLabel, kNameLabel, vhpimport::kStaticTheme);
    themed(m_checkLabel, kCheckLabel, vhpimport::kStaticTheme);
    themed(m_prefix, kPrefix, vhpimport::kEditTheme);
    themed(m_name, kName, vhpimport::kEditTheme);
    if (resources != nullptr)
        if (ITheme* theme = resources->GetTheme(vhpimport::kDialogTheme))
            SetTheme(theme);
}

BOOL CVHPImport::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    ApplyThemes();
    if (CWnd* prefix = GetDlgItem(kPrefix))
        prefix->EnableWindow(FALSE);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    CString prefix;
    CString typed;
    if (m_strName.IsEmpty()) {
        IXMonitorManager* monitors = vmonitorlookups::Monitors();
        prefix.Format(L"%s-%d", m_strPrefixSource.GetString(), monitors != nullptr ? monitors->GetMonitorCount() : 0);
    } else {
        SplitName(m_strName, prefix, typed);
    }
    SetDlgItemText(kPrefix, prefix);
    SetDlgItemText(kName, typed);
    // Filling the field is no edit: the name is still unchecked.
    m_nChecked = 0;
    RegChildInfo();
    CRect window;
    GetWindowRect(&window);
    MoveChildByChildInfo(GetResRatio(window.CenterPoint()));
    CenterWindow();
    return TRUE;
}

int CVHPImport::ShowMessage(UINT text, int type)
{
    CXMsgBox box(CVViewerMLSupport::GetString(text), type, this);
    return static_cast<int>(box.DoModal());
}

void CVHPImport::OnNameChange()
{
    m_nChecked = 0;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    SetDlgItemText(kCheck, vhpimport::kCheckCaption);
}

void CVHPImport::OnCheckName()
{
    CString prefix;
    CString typed;
    GetDlgItemText(kPrefix, prefix);
    GetDlgItemText(kName, typed);
    // An empty prefix adds no leading "-" to the name the user typed.
    m_strName = prefix.IsEmpty() ? typed : prefix + L"-" + typed;
    CVHPManager* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    if (typed.IsEmpty()) {
        ShowMessage(vhpimport::kEmptyNameText, 0);
    } else if (CVHPManager::IsValidName(m_strName) == 0) {
        ShowMessage(vhpimport::kInvalidNameText, 0);
    } else if (protocols != nullptr && protocols->CheckSameHPName(-1, m_strName) != 0) {
        ShowMessage(vhpimport::kTakenNameText, 0);
    } else {
        m_nChecked = 1;
        if (CWnd* ok = GetDlgItem(IDOK))
            ok->EnableWindow(TRUE);
        SetDlgItemText(kCheck, vhpimport::kValidateCaption);
    }
}

void CVHPImport::OnOK()
{
    if (m_nChecked == 0) {
        ShowMessage(vhpimport::kUncheckedText, 0);
        return;
    }
    CEXDialog::OnOK();
}
