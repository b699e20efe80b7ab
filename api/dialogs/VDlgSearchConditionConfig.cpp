#include "api/dialogs/VDlgSearchConditionConfig.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/dialogs/SearchCondition.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "ui/CommonControls.h"
#include "ui/WinStyles.h"

#include <cwctype>
#include <utility>

namespace vdlgsearchconditionconfig {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kLabelTheme = 912000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kListTheme = 907000022;

CString WithoutBlanks(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::iswspace(static_cast<wint_t>(text[i])) == 0)
            out += text[i];
    return out;
}

// The condition shown in a row: conditions without a modality have none.
int ConditionOfRow(const CVDlgSearchConditionConfig::Conditions& conditions, int row)
{
    for (int i = 0, shown = 0; i < static_cast<int>(conditions.size()); ++i) {
        if (conditions[static_cast<size_t>(i)]->modality.IsEmpty())
            continue;
        if (shown++ == row)
            return i;
    }
    return -1;
}

} // namespace vdlgsearchconditionconfig

CVDlgSearchConditionConfig::CVDlgSearchConditionConfig(Conditions* conditions, CWnd* parent)
    : m_template(MakeTemplate()), m_pConditions(conditions)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgSearchConditionConfig::~CVDlgSearchConditionConfig() = default;

CDialogTemplate CVDlgSearchConditionConfig::MakeTemplate()
{
    CDialogTemplate dialog(L"Search condition config", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 220, 200);
    // "Condition" heads the edits and their buttons: a frame around them would lie over them.
    dialog.LText(L"Condition", kGroup, 7, 112, 206, 8)
        .Control(L"", kList, L"SysListView32", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
                   7, 7, 160, 100)
        .PushButton(L"\x25B2", kUpButton, 173, 30, 40, 14)
        .PushButton(L"\x25BC", kDownButton, 173, 48, 40, 14)
        .LText(L"Modality(*)", kModalityLabel, 13, 125, 50, 8)
        .EditText(kModalityEdit, 65, 123, 50, 12, ES_AUTOHSCROLL)
        .LText(L"Study desc.", kDescriptionLabel, 13, 143, 50, 8)
        .EditText(kDescriptionEdit, 65, 141, 100, 12, ES_AUTOHSCROLL)
        .PushButton(L"Add", kAddButton, 170, 122, 38, 14)
        .PushButton(L"Delete", kDeleteButton, 170, 140, 38, 14)
        .LText(L"* Precondition", kNote, 7, 170, 80, 8)
        .DefPushButton(L"OK", IDOK, 107, 180, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 163, 180, 50, 14);
    return dialog;
}

BOOL CVDlgSearchConditionConfig::OnInitDialog()
{
    namespace s = vdlgsearchconditionconfig;
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return TRUE;
    SetTheme(resources->GetTheme(s::kDialogTheme));
    const int buttons[] = {kAddButton, kDeleteButton, kUpButton, kDownButton};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(buttons[i]), this);
        m_buttons[i].SetTheme(resources->GetTheme(s::kButtonTheme));
    }
    const int labels[] = {kModalityLabel, kDescriptionLabel, kNote};
    for (int i = 0; i < 3; ++i) {
        m_labels[i].SubclassDlgItem(static_cast<UINT>(labels[i]), this);
        m_labels[i].SetTheme(resources->GetTheme(s::kLabelTheme));
    }
    const int edits[] = {kModalityEdit, kDescriptionEdit};
    for (int i = 0; i < 2; ++i) {
        m_edits[i].SubclassDlgItem(static_cast<UINT>(edits[i]), this);
        m_edits[i].SetTheme(resources->GetTheme(s::kEditTheme));
    }
    m_list.SubclassDlgItem(kList, this);
    m_list.SetTheme(resources->GetTheme(s::kListTheme));
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, CVAPIMLSupport::GetString(28), LVCFMT_LEFT, 60);
    m_list.InsertColumn(1, CVAPIMLSupport::GetString(124), LVCFMT_LEFT, 80);
    InitConditionList();
    CenterWindow();
    return TRUE;
}

void CVDlgSearchConditionConfig::InitConditionList()
{
    if (m_list.GetSafeHwnd() == nullptr || m_pConditions == nullptr)
        return;
    m_list.DeleteAllItems();
    for (const auto& condition : *m_pConditions) {
        if (condition->modality.IsEmpty())
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), condition->modality, -1);
        m_list.SetItemText(row, 1, condition->description);
    }
}

int CVDlgSearchConditionConfig::IsInConditionList(const CString& modality, const CString& description) const
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemText(i, 0).CompareNoCase(modality) == 0 && m_list.GetItemText(i, 1).CompareNoCase(description) == 0)
            return 1;
    return 0;
}

void CVDlgSearchConditionConfig::OnBtnConditionAdd()
{
    CString modality, description;
    m_edits[0].GetWindowText(modality);
    m_edits[1].GetWindowText(description);
    m_edits[0].SetWindowText(L"");
    m_edits[1].SetWindowText(L"");
    UINT problem = 0;
    modality = vdlgsearchconditionconfig::WithoutBlanks(modality);
    modality.MakeUpper();
    description.Trim();
    if (m_list.GetItemCount() >= kMaxConditions)
        problem = 121;
    else if (modality.IsEmpty())
        problem = 122;
    else if (IsInConditionList(modality, description) != 0)
        problem = 123;
    if (problem != 0) {
        CXMsgBox(CVAPIMLSupport::GetString(problem), 2, this).DoModal();
        return;
    }
    const int row = m_list.InsertItem(m_list.GetItemCount(), modality, -1);
    m_list.SetItemText(row, 1, description);
    if (m_pConditions != nullptr) {
        auto condition = std::make_unique<SSearchCondition>();
        condition->modality = modality;
        condition->description = description;
        condition->active = 1;
        m_pConditions->push_back(std::move(condition));
    }
}

void CVDlgSearchConditionConfig::OnBtnConditionDelete()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    const int index = m_pConditions != nullptr ? vdlgsearchconditionconfig::ConditionOfRow(*m_pConditions, row) : -1;
    m_list.DeleteItem(row);
    if (index >= 0)
        m_pConditions->erase(m_pConditions->begin() + index);
}

void CVDlgSearchConditionConfig::Move(int from, int to)
{
    const CString modality = m_list.GetItemText(from, 0);
    const CString description = m_list.GetItemText(from, 1);
    m_list.DeleteItem(from);
    m_list.InsertItem(to, modality, -1);
    m_list.SetItemText(to, 1, description);
    m_list.SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (m_pConditions != nullptr) {
        const int a = vdlgsearchconditionconfig::ConditionOfRow(*m_pConditions, from);
        const int b = vdlgsearchconditionconfig::ConditionOfRow(*m_pConditions, to);
        if (a >= 0 && b >= 0)
            std::swap((*m_pConditions)[static_cast<size_t>(a)], (*m_pConditions)[static_cast<size_t>(b)]);
    }
    m_list.SetFocus();
}

void CVDlgSearchConditionConfig::OnBtnConditionUp()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row > 0)
        Move(row, row - 1);
}

void CVDlgSearchConditionConfig::OnBtnConditionDown()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && row < m_list.GetItemCount() - 1)
        Move(row, row + 1);
}

BOOL CVDlgSearchConditionConfig::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kAddButton: OnBtnConditionAdd(); return TRUE;
        case kDeleteButton: OnBtnConditionDelete(); return TRUE;
        case kUpButton: OnBtnConditionUp(); return TRUE;
        case kDownButton: OnBtnConditionDown(); return TRUE;
        default: break;
        }
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
