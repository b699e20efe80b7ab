/*
 * A list view class whose calls are packed into LVM_ messages, so rows, columns, colours and check
 * marks live behind the window handle and not in this object. Calls that change or read part of an
 * item build an LVITEMW whose mask names the fields that count. Check marks are item states, so
 * SetCheck and GetCheck go through SetItemState and GetItemState. Owner drawing runs the other
 * way, from the parent's reflected message to DrawItem.
 */
#pragma once

#include "base/CString.h"
#include "ui/CommonControls.h"
#include "ui/HeaderCtrl.h"
#include "ui/ListViewConst.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

class CImageList;

class PLATFORM_UI_EXPORT CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"SysListView32", L"", style, r, parent, id); }
    // A negative width leaves LVCF_WIDTH out of the mask, so the default -1 is not offered to the
    // list as a width.
    int InsertColumn(int col, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1)
    {
        // LVCOLUMNW has a non-const text pointer because the same structure is also used for
        // reading, hence the const_cast.
        LVCOLUMNW c{LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0u), format, width, const_cast<LPWSTR>(heading), 0, col};
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&c)));
    }
    int InsertItem(int i, LPCWSTR text)
    {
        LVITEMW item{LVIF_TEXT, i, 0, 0, 0, const_cast<LPWSTR>(text), 0, 0, 0, 0};
        return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    int InsertItem(const LVITEMW* item) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItemText(int i, int sub, LPCWSTR text)
    {
        LVITEMW item{LVIF_TEXT, i, sub, 0, 0, const_cast<LPWSTR>(text), 0, 0, 0, 0};
        return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    }
    CString GetItemText(int i, int sub) const;
    BOOL SetItemData(int i, DWORD_PTR data)
    {
        // LVIF_PARAM is the sole mask bit, so the null text and zero state are not taken as values
        // to set.
        LVITEMW item{LVIF_PARAM, i, 0, 0, 0, nullptr, 0, 0, static_cast<LPARAM>(data), 0};
        return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    DWORD_PTR GetItemData(int i) const
    {
        // The result of the message is not looked at; item starts with lParam 0, so a row the
        // message does not fill in reads as 0.
        LVITEMW item{LVIF_PARAM, i, 0, 0, 0, nullptr, 0, 0, 0, 0};
        SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return static_cast<DWORD_PTR>(item.lParam);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteItem(int i) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(i))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetNextItem(int start, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags)); }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // mask names the bits to change: state 0 with mask LVIS_SELECTED asks to deselect the row and
    // leave its other states alone.
    BOOL SetItemState(int i, UINT state, UINT mask)
    {
        LVITEMW item{LVIF_STATE, i, 0, state, mask, nullptr, 0, 0, 0, 0};
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetItemState(int i, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(i), mask)); }
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style))); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // The state image number starts at bit 12: 0x2000 gives 2 - 1 = 1, checked, and 0x1000 gives
    // 0, unchecked. For a row with no state image the unsigned 0 - 1 wraps to a large number, so
    // the answer is FALSE too.
    BOOL GetCheck(int i) const { return ((GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    // State image 2 is the checked box and 1 the empty one, so these numbers must agree with
    // GetCheck.
    BOOL SetCheck(int i, BOOL check = TRUE) { return SetItemState(i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    // The list view's own header window; null for a list without one.
    CHeaderCtrl* GetHeaderCtrl() const;

    BOOL GetItemRect(int i, LPRECT rect, UINT code) const;
    // sub is the column and area an LVIR_ value. When the result is FALSE, rect holds no rectangle
    // but the question that was sent in it.
    BOOL GetSubItemRect(int i, int sub, int area, CRect& rect) const;
    // An empty list gives 0, as does a list that shows its first row at the top.
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    // Whole rows only: a 205 pixel page with 20 pixel rows gives 10.
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL EnsureVisible(int i, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), partialOk)); }
    // Before the call, mask must say which fields are wanted, and for LVCF_TEXT pszText and
    // cchTextMax must describe the caller's buffer.
    BOOL GetColumn(int col, LVCOLUMNW* column) const
    {
        return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
    }
    BOOL SetColumn(int col, const LVCOLUMNW* column)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
    }
    // A column out of range gives 0, which a column of zero width gives too.
    int GetColumnWidth(int col) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col))); }
    BOOL SetColumnWidth(int col, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), cx)); }
    // Later columns move down by one, so several are best deleted from the highest number to the
    // lowest.
    BOOL DeleteColumn(int col) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col))); }
    BOOL GetItem(LVITEMW* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const LVITEMW* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
    BOOL SetTextColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c))); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
    BOOL SetTextBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c))); }
    // The list keeps the handle; the caller keeps the image list.
    CImageList* SetImageList(CImageList* list, int kind);
    HIMAGELIST GetImageList(int kind) const { return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))); }

    // Owner-drawn lists (LVS_OWNERDRAWFIXED) draw their rows here when the parent reflects them.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
