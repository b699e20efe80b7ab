#include "api/dialogs/XDlgDICOMDictionary.h"

#include "Wendril/EXResMngr.h"
#include "api/config/DcmFieldInfo.h"
#include "api/dialogs/DemographicTagTable.h"
#include "api/dialogs/DialogScaling.h"
#include "api/framework/ApiHelpers.h"
#include "ui/CommonControls.h"
#include "ui/WinStyles.h"

namespace xdlgdicomdictionary {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kButtonTheme = 901000022;

} // namespace xdlgdicomdictionary

CXDlgDICOMDictionary::CXDlgDICOMDictionary(CWnd* parent) : m_template(MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CXDlgDICOMDictionary::~CXDlgDICOMDictionary() = default;

CDialogTemplate CXDlgDICOMDictionary::MakeTemplate()
{
    CDialogTemplate dialog(L"DICOM Dictionary", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 190, 220);
    dialog.Control(L"", kList, L"SysListView32",
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 14, 16, 162,
                   172)
        .DefPushButton(L"OK", IDOK, 72, 199, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 126, 199, 50, 14)
        .GroupBox(L"", kGroup, 7, 5, 176, 189);
    return dialog;
}

void CXDlgDICOMDictionary::ThemeControls()
{
    namespace x = xdlgdicomdictionary;
    m_list.SubclassDlgItem(kList, this);
    const int buttons[] = {IDOK, IDCANCEL, kGroup};
    for (int i = 0; i < 3; ++i)
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(buttons[i]), this);
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(x::kDialogTheme));
    m_list.SetTheme(resources->GetTheme(x::kListTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(x::kButtonTheme));
}

void CXDlgDICOMDictionary::AddRow(std::uint32_t tag, const wchar_t* name)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), name, -1);
    CString code;
    code.Format(L"%04x,%04x", static_cast<unsigned>(tag >> 16), static_cast<unsigned>(tag & 0xFFFFu));
    m_list.SetItemText(row, 1, code);
    m_list.SetItemData(row, static_cast<DWORD_PTR>(tag));
}

BOOL CXDlgDICOMDictionary::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    ThemeControls();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, L"Field Name", LVCFMT_LEFT, 150);
    m_list.InsertColumn(1, L"Code", LVCFMT_LEFT, 70);
    for (const demographictags::TagName& entry : demographictags::DictionaryTags())
        AddRow(entry.tag, entry.name);
    AddRow(corbant::kTagUserDefined, L"User define");
    for (const auto& [tag, name] : m_extra)
        AddRow(tag, name.GetString());
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (static_cast<std::uint32_t>(m_list.GetItemData(row)) == m_nTag) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(row, FALSE);
            break;
        }
    }
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    return TRUE;
}

void CXDlgDICOMDictionary::OnOK()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    m_nTag = row >= 0 ? static_cast<std::uint32_t>(m_list.GetItemData(row)) : 0;
    m_strName = row >= 0 ? m_list.GetItemText(row, 0) : CString();
    EndDialog(IDOK);
}
