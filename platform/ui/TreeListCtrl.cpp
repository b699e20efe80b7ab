/*
 * Reads column texts and walks the tree depth first, on top of the lookups inherited from
 * CTreeCtrl.
 */
#include "ui/TreeListCtrl.h"

#include <vector>

CString CTreeListCtrl::GetItemText(HTREEITEM item, int column) const
{
    constexpr size_t kLongestColumnText = 65536; // characters
    std::vector<wchar_t> buf(kLongestColumnText);
    TVITEMW t{TVIF_TEXT, item, 0, 0, buf.data(), static_cast<int>(buf.size()), 0, 0, 0, 0};
    if (!SendMessage(TVM_GETLISTTEXTW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&t)))
        return CString();
    return CString(buf.data());
}

int CTreeListCtrl::GetColumnCount() const
{
    return static_cast<int>(SendMessage(TVM_GETLISTCOLUMNCOUNT));
}

HTREEITEM CTreeListCtrl::GetNextVisitItem(HTREEITEM item) const
{
    if (item == nullptr)
        return GetRootItem();
    if (HTREEITEM child = GetChildItem(item))
        return child;
    // Without a child, climb until some ancestor has a next sibling. With A holding B, B holding
    // C, and D after A, the step from C tries C, B and A, then returns D.
    for (HTREEITEM at = item; at != nullptr; at = GetParentItem(at))
        if (HTREEITEM next = GetNextSiblingItem(at))
            return next;
    return nullptr;
}

void CTreeListCtrl::ExpandAll(bool expand)
{
    // The walk follows item links, not visible rows, so collapsing a row does not hide its
    // children from the next step.
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisitItem(item))
        if (GetChildItem(item) != nullptr)
            Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}
