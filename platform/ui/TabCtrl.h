/*
 * Gives a tab control window typed methods, nearly all of which send one TCM_ message and cast the
 * answer. The object keeps no tab data of its own, so it needs a window before these calls can
 * work, and the results reflect the window's state.
 */
#pragma once

#include "ui/CommonControls.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"SysTabControl32", L"", style, r, parent, id); }
    LONG InsertItem(int i, LPCWSTR text)
    {
        /* Only the text is marked valid in the mask. The const_cast is needed because the same
           structure also serves for reading, where pszText is an output buffer; inserting just
           reads it. */
        TCITEMW item{TCIF_TEXT, 0, 0, const_cast<LPWSTR>(text), 0, -1, 0};
        return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    }
    LONG InsertItem(int i, TCITEMW* item) { return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item))); }
    /* The caller chooses the fields through the mask beforehand and, for the text, supplies
       pszText and its capacity in cchTextMax. */
    BOOL GetItem(int i, TCITEMW* item) const { return static_cast<BOOL>(SendMessage(TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int i, TCITEMW* item) { return static_cast<BOOL>(SendMessage(TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item))); }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    BOOL DeleteItem(int i) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(i))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    /* Returns the tab selected before, not the new one; -1 if there was none or i is out of range. */
    int SetCurSel(int i) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(i))); }
    HIMAGELIST SetImageList(HIMAGELIST images) { return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images))); }
    HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)); }
    BOOL GetItemRect(int i, LPRECT r) const { return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r))); }
};
