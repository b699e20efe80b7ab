#pragma once

#include "base/CString.h"
#include "ui/CommonControls.h"
#include "ui/Wnd.h"

// The header of a list view: only its column count is kept here.
class CHeaderCtrl {
public:
    int GetItemCount() const { return static_cast<int>(::SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
    HWND m_hWnd = nullptr;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"SysListView32", L"", style, r, parent, id); }
    int InsertColumn(int col, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1)
    {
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
        LVITEMW item{LVIF_PARAM, i, 0, 0, 0, nullptr, 0, 0, static_cast<LPARAM>(data), 0};
        return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    DWORD_PTR GetItemData(int i) const
    {
        LVITEMW item{LVIF_PARAM, i, 0, 0, 0, nullptr, 0, 0, 0, 0};
        SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return static_cast<DWORD_PTR>(item.lParam);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteItem(int i) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(i))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetNextItem(int start, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags)); }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL SetItemState(int i, UINT state, UINT mask)
    {
        LVITEMW item{LVIF_STATE, i, 0, state, mask, nullptr, 0, 0, 0, 0};
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetItemState(int i, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(i), mask)); }
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style))); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    BOOL GetCheck(int i) const { return ((GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    BOOL SetCheck(int i, BOOL check = TRUE) { return SetItemState(i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
    CHeaderCtrl* GetHeaderCtrl() const
    {
        m_header.m_hWnd = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
        return m_header.m_hWnd ? &m_header : nullptr;
    }

private:
    mutable CHeaderCtrl m_header;
};
