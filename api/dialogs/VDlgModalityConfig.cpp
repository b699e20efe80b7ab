#include "api/dialogs/VDlgModalityConfig.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "base/StringArray.h"
#include "ui/CommonControls.h"
#include "ui/WinStyles.h"

#include <cwctype>

namespace vdlgmodalityconfig {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kListTheme = 907000022;

// The configuration keeps each modality as an element: its name must be one.
bool IsElementName(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        const wchar_t c = name[i];
        const bool letter = std::iswalpha(static_cast<wint_t>(c)) != 0 || c == L'_';
        const bool later = std::iswdigit(static_cast<wint_t>(c)) != 0 || c == L'-' || c == L'.';
        if (!letter && (i == 0 || !later))
            return false;
    }
    return !name.IsEmpty();
}

void Refuse(UINT text, CWnd* parent)
{
    CXMsgBox(CVAPIMLSupport::GetString(text), 2, parent).DoModal();
}

} // namespace vdlgmodalityconfig

CVDlgModalityConfig::CVDlgModalityConfig(CStringArray* list, CWnd* parent, int mode)
    : m_template(MakeTemplate()), m_pList(list), m_nMode(mode)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgModalityConfig::~CVDlgModalityConfig() = default;

CDialogTemplate CVDlgModalityConfig::MakeTemplate()
{
    CDialogTemplate dialog(L"Modality config", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 180, 170);
    // "New Modality" heads the name box and its buttons: a frame around them would lie over them.
    dialog.LText(L"New Modality", kGroup, 7, 112, 166, 8)
        .Control(L"", kList, L"SysListView32", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
                   7, 7, 120, 100)
        .PushButton(L"\x25B2", kUpButton, 133, 30, 40, 14)
        .PushButton(L"\x25BC", kDownButton, 133, 48, 40, 14)
        .EditText(kNameEdit, 13, 125, 60, 12, ES_AUTOHSCROLL)
        .PushButton(L"Add", kAddButton, 78, 124, 42, 14)
        .PushButton(L"Delete", kDeleteButton, 124, 124, 42, 14)
        .DefPushButton(L"Close", IDOK, 123, 150, 50, 14);
    return dialog;
}

BOOL CVDlgModalityConfig::OnInitDialog()
{
    namespace m = vdlgmodalityconfig;
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    const int buttons[] = {kUpButton, kDownButton, kAddButton, kDeleteButton, IDOK};
    for (int i = 0; i < 5; ++i)
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(buttons[i]), this);
    m_edit.SubclassDlgItem(kNameEdit, this);
    m_list.SubclassDlgItem(kList, this);
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(m::kDialogTheme));
        for (CEXButton& button : m_buttons)
            button.SetTheme(resources->GetTheme(m::kButtonTheme));
        m_edit.SetTheme(resources->GetTheme(m::kEditTheme));
        m_list.SetTheme(resources->GetTheme(m::kListTheme));
    }
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, CVAPIMLSupport::GetString(28), LVCFMT_LEFT, 100);
    InitList();
    dialogscaling::ScaleByDisplayRatio(*this);
    if (m_nMode == 0) {
        m_buttons[0].ShowWindow(SW_HIDE);
        m_buttons[1].ShowWindow(SW_HIDE);
    }
    CenterWindow();
    return TRUE;
}

void CVDlgModalityConfig::InitList()
{
    if (m_list.GetSafeHwnd() == nullptr || m_pList == nullptr)
        return;
    m_list.DeleteAllItems();
    for (INT_PTR i = 0; i < m_pList->GetSize(); ++i)
        m_list.InsertItem(static_cast<int>(i), m_pList->GetAt(i), -1);
}

int CVDlgModalityConfig::IsInList(const CString& name) const
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemText(i, 0) == name)
            return 1;
    return 0;
}

int CVDlgModalityConfig::CheckName(CString& name)
{
    name.Trim();
    if (name.IsEmpty() || std::iswdigit(static_cast<wint_t>(name[0])) != 0 || !vdlgmodalityconfig::IsElementName(name))
        return 30;
    return 0;
}

void CVDlgModalityConfig::OnBtnModalityConfigAdd()
{
    if (m_nMode == 1 && m_list.GetItemCount() == kMaxInMode1) {
        vdlgmodalityconfig::Refuse(119, this);
        return;
    }
    CString name;
    m_edit.GetWindowText(name);
    m_edit.SetWindowText(L"");
    if (const int problem = CheckName(name)) {
        vdlgmodalityconfig::Refuse(static_cast<UINT>(problem), this);
        return;
    }
    if (IsInList(name) != 0) {
        vdlgmodalityconfig::Refuse(29, this);
        return;
    }
    m_list.InsertItem(m_list.GetItemCount(), name, -1);
    if (m_pList != nullptr)
        m_pList->Add(name);
}

void CVDlgModalityConfig::OnBtnModalityConfigDelete()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    m_list.DeleteItem(row);
    if (m_pList != nullptr && row < m_pList->GetSize())
        m_pList->RemoveAt(row);
}

void CVDlgModalityConfig::Move(int from, int to)
{
    const CString name = m_list.GetItemText(from, 0);
    m_list.DeleteItem(from);
    m_list.InsertItem(to, name, -1);
    m_list.SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (m_pList != nullptr && from < m_pList->GetSize() && to < m_pList->GetSize()) {
        m_pList->RemoveAt(from);
        m_pList->InsertAt(to, name);
    }
    m_list.SetFocus();
}

void CVDlgModalityConfig::OnBtnModalityListOdertUp()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row > 0 && row < m_list.GetItemCount())
        Move(row, row - 1);
}

void CVDlgModalityConfig::OnBtnModalityListOdertDown()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && row < m_list.GetItemCount() - 1)
        Move(row, row + 1);
}

BOOL CVDlgModalityConfig::PreTranslateMessage(MSG* msg)
{
    // Keys of this dialog only, not of a message box it shows.
    const bool own = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    if (own && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        // The Enter that chose this dialog in the caller's list may reach it as it opens:
        // away from the empty name box it adds nothing and refuses nothing.
        CString typed;
        m_edit.GetWindowText(typed);
        if (!typed.Trim().IsEmpty() || ::GetFocus() == m_edit.GetSafeHwnd())
            OnBtnModalityConfigAdd();
        return TRUE;
    }
    if (own && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CEXDialog::PreTranslateMessage(msg);
}

BOOL CVDlgModalityConfig::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kAddButton: OnBtnModalityConfigAdd(); return TRUE;
        case kDeleteButton: OnBtnModalityConfigDelete(); return TRUE;
        case kUpButton: OnBtnModalityListOdertUp(); return TRUE;
        case kDownButton: OnBtnModalityListOdertDown(); return TRUE;
        default: break;
        }
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
