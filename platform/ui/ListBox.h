/*
 * A list box class that holds no rows itself: its calls are packed into LB_ messages for the
 * window, and the list box procedure answers them. Row numbers start at 0, and reading or deleting
 * a row that does not exist gives LB_ERR. Custom drawing goes the other way, through virtual
 * methods a derived class can override.
 */
#pragma once

#include "base/CString.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    using CWnd::Create;
    /* The using line above is needed because this overload would otherwise hide the base class's
       Create. */
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"ListBox", L"", style, r, parent, id); }
    /* Returns the row where the text landed, which in an LBS_SORT box is its sorted place and not
       always the end. */
    int AddString(LPCWSTR s) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s))); }
    /* Puts the text at i without sorting; -1 or a row past the end appends it. */
    int InsertString(int i, LPCWSTR s) { return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s))); }
    /* Returns the number of rows left, not the deleted row. */
    int DeleteString(UINT i) { return static_cast<int>(SendMessage(LB_DELETESTRING, i)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int i) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(i))); }
    /* The message carries no buffer size, so out must have room for GetTextLen characters and the
       terminator. */
    int GetText(int i, LPWSTR out) const { return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(out))); }
    void GetText(int i, CString& out) const;
    int GetTextLen(int i) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(i))); }
    /* LB_ERR is cast too, so a bad row reads the same as a stored value of -1. */
    DWORD_PTR GetItemData(int i) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(i))); }
    int SetItemData(int i, DWORD_PTR d) { return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(d))); }
    void* GetItemDataPtr(int i) const { return reinterpret_cast<void*>(GetItemData(i)); }
    int SetItemDataPtr(int i, void* p) { return SetItemData(i, reinterpret_cast<DWORD_PTR>(p)); }
    int FindString(int start, LPCWSTR s) const { return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s))); }
    int FindStringExact(int start, LPCWSTR s) const { return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s))); }
    int SelectString(int start, LPCWSTR s) { return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(s))); }
    /* The row goes in lParam and the choice in wParam; row -1 means every row. */
    int SetSel(int i, BOOL select = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, select, i)); }
    int GetSel(int i) const { return static_cast<int>(SendMessage(LB_GETSEL, 0, i)); }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    int GetSelItems(int max, LPINT out) const { return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(out))); }
    int GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
    int SetCaretIndex(int i) { return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(i))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int i) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(i))); }
    int GetItemHeight(int i) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(i))); }
    int SetItemHeight(int i, UINT h) { return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), MAKELPARAM(static_cast<WORD>(h), 0))); }
    int GetItemRect(int i, LPRECT r) const { return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r))); }
    /* Both coordinates travel as 16-bit words in one lParam. The answer has the row in its low
       word, and 1 in its high word when the point hits no row: below the last of 5 rows it is row
       5 with outside TRUE. */
    UINT ItemFromPoint(CPoint p, BOOL& outside) const
    {
        const LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        outside = HIWORD(r) != 0;
        return LOWORD(r);
    }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
