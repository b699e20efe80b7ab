// Helpers for the windows and standard controls of the clinical programs' dialogs. Functions
// taking a parent and a control id work on that child and do nothing for an invalid one.
#pragma once

#include "common/BrevantExport.h"

#include "base/CString.h"
#include "ui/WinDef.h"

class CWnd;
class CListCtrl;
class CComboBox;
class CListBox;
class CEdit;
class CTreeCtrl;
struct TREEITEM__;

// The functions are static and keep nothing between calls, so no object is needed to use them.
class BREVANT_EXPORT VyxCtrlGF {
public:
    VyxCtrlGF();
    virtual ~VyxCtrlGF();

    // Returns 1 if the pointer is set and its handle is not null; the handle itself is not tested
    // further.
    static int IsValidWnd(const CWnd* window);
    static CWnd* GetWnd(const CWnd* parent, int id);
    // dx and dy are added to the present size, and in MoveWnd to the present position; negative
    // values shrink or move back.
    static void ResizeWnd(CWnd* window, int dx, int dy);
    static void ResizeWnd(const CWnd* parent, int id, int dx, int dy);
    static void MoveWnd(CWnd* window, int dx, int dy);
    static void MoveWnd(const CWnd* parent, int id, int dx, int dy);
    static void SetWndNum(CWnd* window, int number);
    static void SetWndNum(const CWnd* parent, int id, int number);
    static int GetWndNum(const CWnd* window);
    static int GetWndNum(const CWnd* parent, int id);
    static void EnableWnd(CWnd* window, int enable);
    static void EnableWnd(const CWnd* parent, int id, int enable);

    // With focused nonzero the row must be selected and have the focus. Returns -1 if there is
    // none.
    static int LST_GetSelectedIndex(const CListCtrl& list, int focused);
    static int LST_GetCheckedCount(const CListCtrl& list);
    static int LST_FindString(const CListCtrl& list, int column, LPCTSTR text, int caseSensitive);
    static int LST_FindData(const CListCtrl& list, DWORD_PTR value);
    static int LST_SelectItem(CListCtrl& list, int row, int clearOthers);
    // Returns 1, or 0 if the column counts differ. Texts and item data are copied; check marks and
    // selection are not.
    static int LST_CopyItemAll(const CListCtrl& source, CListCtrl& target, int clear);
    // Returns the index of the new row, or -1 if the column counts differ.
    static int LST_CopyItem(const CListCtrl& source, CListCtrl& target, int sourceRow, int targetRow);
    static void EDT_SetFocus(CEdit& edit, int selectAll);
    static int CBO_AddString(CComboBox& combo, LPCTSTR text, DWORD_PTR value);
    static int CBO_FindString(const CComboBox& combo, LPCTSTR text, int caseSensitive);
    static int CBO_FindData(const CComboBox& combo, DWORD_PTR value);
    // defaultIndex is selected when the text is not found and the index lies within the list;
    // otherwise the selection is cleared.
    static void CBO_SelectString(CComboBox& combo, LPCTSTR text, int caseSensitive, int defaultIndex);
    static void CBO_SelectData(CComboBox& combo, DWORD_PTR value, int defaultIndex);
    static int LB_FindString(const CListBox& list, LPCTSTR text, int caseSensitive);
    // Returns the tree's answer to setting the new item's state; the result of clearing the old
    // one is not reported.
    static int TRE_SetSelectedItem(CTreeCtrl& tree, TREEITEM__* item);
};
