#include "viewer/toolbox/VDlgVMToolbarCondition.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"

BEGIN_MESSAGE_MAP(CVDlgVMToolbarCondition, CEXDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, CVDlgVMToolbarCondition::kValues, OnValueChanged)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

namespace vdlgvmtoolbarcondition {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kAllText = 1448;
constexpr UINT kAllRow = 0;

void RegisterTemplate()
{
    static const bool registered = [] {
        using Popup = CVDlgVMToolbarCondition;
        CDialogTemplate box(L"", WS_POPUP | WS_BORDER, 0, 0, 120, 150, L"Tahoma", 9);
        box.AutoRadioButton(L"Ascending", Popup::kAscending, 6, 4, 108, 12, WS_TABSTOP | WS_GROUP);
        box.AutoRadioButton(L"Descending", Popup::kDescending, 6, 18, 108, 12, WS_TABSTOP);
        box.DefPushButton(L"OK", IDOK, 6, 132, 50, 14);
        box.PushButton(L"Cancel", IDCANCEL, 64, 132, 50, 14);
        AfxRegisterDialogTemplate(Popup::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

} // namespace vdlgvmtoolbarcondition

CVDlgVMToolbarCondition::CVDlgVMToolbarCondition(const _VMLISTCOND& condition, int x, int y, CWnd* parent)
    : CEXDialog((vdlgvmtoolbarcondition::RegisterTemplate(), kTemplateId), parent), m_condition(condition), m_x(x), m_y(y)
{
}

BOOL CVDlgVMToolbarCondition::OnInitDialog()
{
    using namespace vdlgvmtoolbarcondition;
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    MoveWindow(m_x - rect.Width(), m_y, rect.Width(), rect.Height(), FALSE);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(CPoint(m_x, m_y))))
        SetTheme(resources->GetTheme(kDialogTheme));
    CheckDlgButton(kAscending, m_condition.order == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDescending, m_condition.order == 0 ? BST_CHECKED : BST_UNCHECKED);
    // Check boxes on a list: the tree of the values is one level deep under "All".
    CRect client;
    GetClientRect(&client);
    m_values.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                    CRect(6, 48, client.Width() - 6, client.Height() - 30), this, kValues);
    m_values.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_values.InsertColumn(0, L"", LVCFMT_LEFT, client.Width() - 16);
    m_updating = true;
    m_values.InsertItem(kAllRow, CVViewerMLSupport::GetString(kAllText));
    m_values.SetCheck(kAllRow, m_condition.filtered == 0);
    for (const CString& value : m_condition.known) {
        if (value.IsEmpty())
            continue;
        const int row = m_values.InsertItem(m_values.GetItemCount(), value);
        m_values.SetCheck(row, m_condition.IsSelected(value));
    }
    m_updating = false;
    return TRUE;
}

void CVDlgVMToolbarCondition::OnRowChecked(int row)
{
    if (m_updating || row < 0 || row >= m_values.GetItemCount())
        return;
    m_updating = true;
    const int rows = m_values.GetItemCount();
    if (row == static_cast<int>(vdlgvmtoolbarcondition::kAllRow)) {
        const BOOL all = m_values.GetCheck(row);
        for (int r = 1; r < rows; ++r)
            m_values.SetCheck(r, all);
    } else if (m_values.GetCheck(row) == FALSE) {
        m_values.SetCheck(vdlgvmtoolbarcondition::kAllRow, FALSE);
    } else {
        bool every = true;
        for (int r = 1; r < rows && every; ++r)
            every = m_values.GetCheck(r) != FALSE;
        m_values.SetCheck(vdlgvmtoolbarcondition::kAllRow, every ? TRUE : FALSE);
    }
    m_updating = false;
}

void CVDlgVMToolbarCondition::OnValueChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) != 0)
        OnRowChecked(change->iItem);
}

void CVDlgVMToolbarCondition::OnOK()
{
    const bool ascending = IsDlgButtonChecked(kAscending) == BST_CHECKED;
    const bool descending = IsDlgButtonChecked(kDescending) == BST_CHECKED;
    m_condition.order = ascending && !descending ? 1 : descending && !ascending ? 0 : -1;
    m_condition.selected.clear();
    for (int r = 1; r < m_values.GetItemCount(); ++r)
        if (m_values.GetCheck(r) != FALSE)
            m_condition.selected.push_back(m_values.GetItemText(r, 0));
    size_t values = 0;
    for (const CString& value : m_condition.known)
        values += value.IsEmpty() ? 0 : 1;
    m_condition.filtered = m_condition.selected.size() == values ? 0 : 1;
    CEXDialog::OnOK();
}

// It goes as soon as the user turns elsewhere.
void CVDlgVMToolbarCondition::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CEXDialog::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE && GetSafeHwnd() != nullptr && IsWindowVisible() != FALSE)
        PostMessage(WM_CLOSE);
}
