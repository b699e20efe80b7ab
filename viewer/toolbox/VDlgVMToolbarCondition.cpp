/*
 * Lets the user edit one column's sort order and value filter on the dialog's own copy of the
 * condition. OnInitDialog turns the copy into radio buttons and a check box tree, and
 * OnItemChecked keeps the root and its children consistent while the user clicks. Only OnOK writes
 * the controls back, so any other way out leaves the copy as it was passed in. The m_updating flag
 * is shared by all code that sets checks, because each SetCheck comes back as a change notice.
 */
#include "viewer/toolbox/VDlgVMToolbarCondition.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/TreeViewConst.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"

#include <algorithm>
#include <vector>

BEGIN_MESSAGE_MAP(CVDlgVMToolbarCondition, CEXDialog)
    ON_NOTIFY(TVN_ITEMCHANGED, CVDlgVMToolbarCondition::kValues, OnValueChanged)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

namespace vdlgvmtoolbarcondition {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kAllText = 1448;
constexpr COLORREF kTreeBackground = RGB(208, 208, 224);

// The children of an item, in order.
std::vector<HTREEITEM> ChildrenOf(const CTreeCtrl& tree, HTREEITEM item)
{
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
        children.push_back(child);
    return children;
}

void RegisterTemplate()
{
    // The static local makes the registration run once, however many pop-ups are built.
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

// The comma expression registers the template before the base class receives its number.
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
    // The given x is the right edge: with x 500 and a width of 180 the window starts at 320.
    MoveWindow(m_x - rect.Width(), m_y, rect.Width(), rect.Height(), FALSE);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(CPoint(m_x, m_y))))
        SetTheme(resources->GetTheme(kDialogTheme));
    // Order 1 is ascending and 0 descending; any other value, such as the -1 that OnOK can store,
    // leaves both buttons clear.
    CheckDlgButton(kAscending, m_condition.order == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDescending, m_condition.order == 0 ? BST_CHECKED : BST_UNCHECKED);
    // The values one level deep under "All", checked where selected.
    // Between the order buttons and OK.
    CRect client;
    GetClientRect(&client);
    CRect area(6, 48, client.Width() - 6, client.Height() - 30);
    CRect order;
    CRect ok;
    if (CWnd* below = GetDlgItem(kDescending); below != nullptr && GetDlgItem(IDOK) != nullptr) {
        below->GetWindowRect(&order);
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        ScreenToClient(&order);
        ScreenToClient(&ok);
        // The area measured from the buttons is used only when more than 20 pixels lie between
        // them; otherwise the fixed margins above stay.
        if (ok.top - order.bottom > 20)
            area = CRect(order.left, order.bottom + 4, client.Width() - order.left, ok.top - 4);
    }
    m_values.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_HASLINES |
                        TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                    area, this, kValues);
    m_values.SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(kTreeBackground));
    // Filling the tree sets checks one by one; without the flag the first unchecked value would
    // already clear the root through OnItemChecked.
    m_updating = true;
    const HTREEITEM root = m_values.InsertItem(CVViewerMLSupport::GetString(kAllText));
    m_values.SetCheck(root, m_condition.filtered == 0 ? TRUE : FALSE);
    // Empty values get no item, and OnOK leaves them out of its count for the same reason.
    for (const CString& value : m_condition.known)
        if (!value.IsEmpty())
            m_values.SetCheck(m_values.InsertItem(value, root), m_condition.IsSelected(value) ? TRUE : FALSE);
    m_values.Expand(root, TVE_EXPAND);
    m_updating = false;
    return TRUE;
}

// Runs after the item's own check has changed and reads the new state from the tree. The root
// hands its check to all children, a cleared child clears the root, and a checked child checks the
// root only once every sibling is checked. With three values of which two are checked, checking
// the third also checks "All".
void CVDlgVMToolbarCondition::OnItemChecked(HTREEITEM item)
{
    using namespace vdlgvmtoolbarcondition;
    const HTREEITEM root = m_values.GetRootItem();
    if (m_updating || item == nullptr || root == nullptr)
        return;
    m_updating = true;
    const std::vector<HTREEITEM> children = ChildrenOf(m_values, root);
    if (item == root || m_values.GetItemText(item).CompareNoCase(CVViewerMLSupport::GetString(kAllText)) == 0) {
        const BOOL all = m_values.GetCheck(root);
        for (HTREEITEM child : children)
            m_values.SetCheck(child, all);
    } else if (m_values.GetCheck(item) == FALSE) {
        m_values.SetCheck(root, FALSE);
    } else {
        const bool every = std::all_of(children.begin(), children.end(),
                                       [this](HTREEITEM child) { return m_values.GetCheck(child) != FALSE; });
        m_values.SetCheck(root, every ? TRUE : FALSE);
    }
    m_updating = false;
}

void CVDlgVMToolbarCondition::OnValueChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMTVITEMCHANGE*>(header);
    // Selection and focus changes send this notice too, but only a check box alters the state
    // image bits. Going from unchecked 0x1000 to checked 0x2000 gives 0x3000 under the mask, while
    // a mere selection gives 0.
    if (((change->uStateNew ^ change->uStateOld) & TVIS_STATEIMAGEMASK) != 0)
        OnItemChecked(change->hItem);
}

void CVDlgVMToolbarCondition::OnOK()
{
    const bool ascending = IsDlgButtonChecked(kAscending) == BST_CHECKED;
    const bool descending = IsDlgButtonChecked(kDescending) == BST_CHECKED;
    // Exactly one checked button decides the order; none or both give -1.
    m_condition.order = ascending && !descending ? 1 : descending && !ascending ? 0 : -1;
    m_condition.selected.clear();
    for (HTREEITEM child : vdlgvmtoolbarcondition::ChildrenOf(m_values, m_values.GetRootItem()))
        if (m_values.GetCheck(child) != FALSE)
            m_condition.selected.push_back(m_values.GetItemText(child));
    size_t values = 0;
    for (const CString& value : m_condition.known)
        values += value.IsEmpty() ? 0 : 1;
    // Filtered means that some value is left out. With "CT", "MR" and an empty string known, the
    // count is 2, so both checked gives 0 and one or none checked gives 1.
    m_condition.filtered = m_condition.selected.size() == values ? 0 : 1;
    CEXDialog::OnOK();
}

// It goes as soon as the user turns elsewhere.
void CVDlgVMToolbarCondition::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CEXDialog::OnActivate(state, other, minimized);
    // The close is posted, not done here, so that the activation change finishes before the window
    // goes. The visibility test keeps a window that is already hidden from asking again.
    if (state == WA_INACTIVE && GetSafeHwnd() != nullptr && IsWindowVisible() != FALSE)
        PostMessage(WM_CLOSE);
}
