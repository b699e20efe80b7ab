// A tree with columns: each row carries texts beside the tree column, under a header.
#pragma once

#include "ui/TreeCtrl.h"
#include "ui/TreeViewConst.h"

class PLATFORM_UI_EXPORT CTreeListCtrl : public CTreeCtrl {
public:
    // Appends a column; the first one is the tree column. Returns its index, -1 on failure.
    int InsertColumn(int column, LPCWSTR heading, int width = 100)
    {
        TVCOLUMNW c{heading, width};
        return static_cast<int>(SendMessage(TVM_INSERTLISTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)));
    }
    BOOL SetItemText(HTREEITEM item, int column, LPCWSTR text)
    {
        TVITEMW t{TVIF_TEXT, item, 0, 0, const_cast<LPWSTR>(text), 0, 0, 0, 0, 0};
        return static_cast<BOOL>(SendMessage(TVM_SETLISTTEXTW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&t)));
    }
    using CTreeCtrl::GetItemText;
    CString GetItemText(HTREEITEM item, int column) const;
    int GetColumnCount() const;
    // Expands or collapses every row of the tree.
    void ExpandAll(bool expand);
    // The row after item in display order of a fully expanded tree; nullptr after the last.
    HTREEITEM GetNextVisitItem(HTREEITEM item) const;
};
