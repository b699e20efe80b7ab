/*
 * Wraps common dialog work on windows, list, combo, edit, list box and tree controls in stateless
 * functions. The overloads taking a parent and an id look the child up through GetWnd and pass it
 * to the window overload, where a null window or one without a handle is filtered out. Searches
 * walk the entries in order and return the first match or -1, and the combo selection functions
 * build on them. Both list copies share InsertCopy and first require equal column counts.
 */
#include "common/VyxCtrlGF.h"

#include "common/VyxGF.h"

#include "ui/ComboBox.h"
#include "ui/CommonControls.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/ListCtrl.h"
#include "ui/TreeCtrl.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

#include <vector>

namespace vyxctrlgf_detail {

// A null search text counts as empty, so it matches an empty entry.
bool Same(const CString& a, LPCTSTR b, int caseSensitive)
{
    return (caseSensitive ? a.Compare(b ? b : L"") : a.CompareNoCase(b ? b : L"")) == 0;
}

int Columns(const CListCtrl& list)
{
    // A list without a header control counts as having no columns; two such lists pass the
    // equal-columns test of the copy functions.
    const CHeaderCtrl* header = list.GetHeaderCtrl();
    return header ? header->GetItemCount() : 0;
}

// Inserts a copy of a source row (texts of every column, item data) at the given index.
int InsertCopy(const CListCtrl& source, CListCtrl& target, int row, int at, int columns)
{
    const CString first = source.GetItemText(row, 0);
    // The item points into first, which must live until InsertItem returns. The image index is set
    // to 0 for the new row, not taken from the source.
    LVITEMW item{LVIF_TEXT | LVIF_IMAGE, at, 0, 0, 0, const_cast<LPWSTR>(first.GetString()), 0, 0, 0, 0};
    // A sorting list may place the row elsewhere than asked, so the remaining texts and the data
    // go to the index returned here.
    const int index = target.InsertItem(&item);
    if (index < 0)
        return index;
    // Starts at 1 because column 0 was inserted with the item.
    for (int c = 1; c < columns; ++c)
        target.SetItemText(index, c, source.GetItemText(row, c));
    target.SetItemData(index, source.GetItemData(row));
    return index;
}

} // namespace vyxctrlgf_detail

VyxCtrlGF::VyxCtrlGF() = default;
VyxCtrlGF::~VyxCtrlGF() = default;

int VyxCtrlGF::IsValidWnd(const CWnd* window)
{
    return window && window->m_hWnd ? 1 : 0;
}

CWnd* VyxCtrlGF::GetWnd(const CWnd* parent, int id)
{
    return IsValidWnd(parent) ? parent->GetDlgItem(id) : nullptr;
}

void VyxCtrlGF::ResizeWnd(CWnd* window, int dx, int dy)
{
    if (!IsValidWnd(window))
        return;
    RECT r{};
    // Only the difference of the edges is used, so screen coordinates will do. A window from 100
    // to 300 with dx 20 becomes 220 wide.
    window->GetWindowRect(&r);
    window->SetWindowPos(nullptr, 0, 0, r.right - r.left + dx, r.bottom - r.top + dy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void VyxCtrlGF::ResizeWnd(const CWnd* parent, int id, int dx, int dy)
{
    ResizeWnd(GetWnd(parent, id), dx, dy);
}

void VyxCtrlGF::MoveWnd(CWnd* window, int dx, int dy)
{
    if (!IsValidWnd(window))
        return;
    RECT r{};
    window->GetWindowRect(&r);
    // SetWindowPos places a child relative to its parent's client area, while GetWindowRect gives
    // screen coordinates. With the client origin at 100 and the window at 110, left becomes 10,
    // and dx 5 moves it to 15. Without a parent the screen coordinates stand.
    if (CWnd* parent = window->GetParent())
        parent->ScreenToClient(&r);
    window->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void VyxCtrlGF::MoveWnd(const CWnd* parent, int id, int dx, int dy)
{
    MoveWnd(GetWnd(parent, id), dx, dy);
}

void VyxCtrlGF::SetWndNum(CWnd* window, int number)
{
    if (!IsValidWnd(window))
        return;
    CString text;
    text.Format(L"%d", number);
    window->SetWindowText(text);
}

void VyxCtrlGF::SetWndNum(const CWnd* parent, int id, int number)
{
    SetWndNum(GetWnd(parent, id), number);
}

int VyxCtrlGF::GetWndNum(const CWnd* window)
{
    // An invalid window reads as 0, which the caller cannot tell from a window showing 0.
    if (!IsValidWnd(window))
        return 0;
    CString text;
    window->GetWindowText(text);
    return VyxGF::StringToInt(text);
}

int VyxCtrlGF::GetWndNum(const CWnd* parent, int id)
{
    return GetWndNum(GetWnd(parent, id));
}

void VyxCtrlGF::EnableWnd(CWnd* window, int enable)
{
    if (IsValidWnd(window))
        window->EnableWindow(enable);
}

void VyxCtrlGF::EnableWnd(const CWnd* parent, int id, int enable)
{
    EnableWnd(GetWnd(parent, id), enable);
}

int VyxCtrlGF::LST_GetSelectedIndex(const CListCtrl& list, int focused)
{
    // Starting from -1 includes row 0. With focused set, selected rows without the focus are
    // passed over, so the result can be -1 although rows are selected.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        if (!focused || (list.GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED))
            return row;
    return -1;
}

int VyxCtrlGF::LST_GetCheckedCount(const CListCtrl& list)
{
    int checked = 0;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetCheck(row))
            ++checked;
    return checked;
}

int VyxCtrlGF::LST_FindString(const CListCtrl& list, int column, LPCTSTR text, int caseSensitive)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (vyxctrlgf_detail::Same(list.GetItemText(row, column), text, caseSensitive))
            return row;
    return -1;
}

int VyxCtrlGF::LST_FindData(const CListCtrl& list, DWORD_PTR value)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemData(row) == value)
            return row;
    return -1;
}

int VyxCtrlGF::LST_SelectItem(CListCtrl& list, int row, int clearOthers)
{
    // The wanted row is left out of the clearing, so it does not lose its state only to get it
    // back. Without clearOthers the other rows stay selected.
    if (clearOthers)
        for (int k = 0; k < list.GetItemCount(); ++k)
            if (k != row)
                list.SetItemState(k, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return 1;
}

int VyxCtrlGF::LST_CopyItemAll(const CListCtrl& source, CListCtrl& target, int clear)
{
    const int columns = vyxctrlgf_detail::Columns(source);
    // Compared before anything is deleted, so a mismatch leaves the target as it was.
    if (columns != vyxctrlgf_detail::Columns(target))
        return 0;
    if (clear)
        target.DeleteAllItems();
    // Rows are inserted from the top. If the target was not cleared and does not sort, three
    // source rows take 0 to 2 and the old rows follow from 3.
    for (int row = 0; row < source.GetItemCount(); ++row)
        vyxctrlgf_detail::InsertCopy(source, target, row, row, columns);
    return 1;
}

int VyxCtrlGF::LST_CopyItem(const CListCtrl& source, CListCtrl& target, int sourceRow, int targetRow)
{
    const int columns = vyxctrlgf_detail::Columns(source);
    if (columns != vyxctrlgf_detail::Columns(target))
        return -1;
    const int count = target.GetItemCount();
    // A target row outside the list means append: with five rows, 2 inserts before row 2, while -1
    // or 5 gives 5, the end.
    const int at = targetRow >= 0 && targetRow < count ? targetRow : count;
    return vyxctrlgf_detail::InsertCopy(source, target, sourceRow, at, columns);
}

void VyxCtrlGF::EDT_SetFocus(CEdit& edit, int selectAll)
{
    edit.SetFocus();
    if (selectAll) {
        // 0 to -1 selects the whole text; the caret is then scrolled into view.
        edit.SetSel(0, -1);
        edit.SendMessage(EM_SCROLLCARET);
    }
}

int VyxCtrlGF::CBO_AddString(CComboBox& combo, LPCTSTR text, DWORD_PTR value)
{
    const int index = combo.AddString(text);
    // Any negative result, whether a general error or lack of space, is reported as -1. Otherwise
    // the value is attached at the returned index, because a sorted combo need not add at the end.
    if (index < 0)
        return -1;
    combo.SetItemData(index, value);
    return index;
}

int VyxCtrlGF::CBO_FindString(const CComboBox& combo, LPCTSTR text, int caseSensitive)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        if (vyxctrlgf_detail::Same(entry, text, caseSensitive))
            return i;
    }
    return -1;
}

int VyxCtrlGF::CBO_FindData(const CComboBox& combo, DWORD_PTR value)
{
    for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetItemData(i) == value)
            return i;
    return -1;
}

void VyxCtrlGF::CBO_SelectString(CComboBox& combo, LPCTSTR text, int caseSensitive, int defaultIndex)
{
    int index = CBO_FindString(combo, text, caseSensitive);
    // The default counts only if it lies below the entry count. With three entries, a default of 3
    // is ignored and index stays -1, which clears the selection.
    if (index == -1 && defaultIndex < combo.GetCount())
        index = defaultIndex;
    combo.SetCurSel(index);
}

void VyxCtrlGF::CBO_SelectData(CComboBox& combo, DWORD_PTR value, int defaultIndex)
{
    int index = CBO_FindData(combo, value);
    // A default of -1 passes this test and likewise leaves nothing selected when the value is not
    // found.
    if (index == -1 && defaultIndex < combo.GetCount())
        index = defaultIndex;
    combo.SetCurSel(index);
}

int VyxCtrlGF::LB_FindString(const CListBox& list, LPCTSTR text, int caseSensitive)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        CString entry;
        list.GetText(i, entry);
        if (vyxctrlgf_detail::Same(entry, text, caseSensitive))
            return i;
    }
    return -1;
}

int VyxCtrlGF::TRE_SetSelectedItem(CTreeCtrl& tree, TREEITEM__* item)
{
    // Works on the selected-state bit alone through TVM_SETITEM instead of selecting the item, so
    // the tree's caret item stays where it was.
    if (HTREEITEM caret = tree.GetSelectedItem()) {
        // The mask names the bit to change, and a state of 0 turns it off.
        TVITEMW clear{TVIF_STATE, caret, 0, TVIS_SELECTED, nullptr, 0, 0, 0, 0, 0};
        clear.state = 0;
        tree.SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&clear));
    }
    TVITEMW set{TVIF_STATE, item, TVIS_SELECTED, TVIS_SELECTED, nullptr, 0, 0, 0, 0, 0};
    return static_cast<int>(tree.SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
}
