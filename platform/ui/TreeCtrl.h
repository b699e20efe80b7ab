/*
 * Wraps the tree-view messages in typed calls: arguments are packed into a message, sent to the
 * control's window, and the result is cast back. No item data is cached here, so answers reflect
 * the window's state at the time of the call, and the window must have been created first. The
 * lookups share GetNextItem, where the code picks the relation.
 */
#pragma once

#include "base/CString.h"
#include "ui/CommonControls.h"
#include "ui/TreeViewConst.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"SysTreeView32", L"", style, r, parent, id); }
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST)
    {
        // The initialiser is positional and follows TVITEMW's order: mask, item, state, state
        // mask, text, text size, image, selected image, children, lParam. The const_cast is needed
        // because the same field serves as the output buffer when a text is read.
        TVINSERTSTRUCTW ins{parent, after, TVITEMW{TVIF_TEXT, nullptr, 0, 0, const_cast<LPWSTR>(text), 0, 0, 0, 0, 0}};
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    }
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* ins) { return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(ins))); }
    BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    // The item may be null for codes that start from the tree itself, such as root, caret and drop
    // target.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const { return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL SelectItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    // Same message as SelectItem; wParam alone decides whether the selection or the drop target
    // moves.
    BOOL SelectDropTarget(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item))); }
    // The item at a client point, null when none; flags as the hit-test message gives them.
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const
    {
        TVHITTESTINFO info{{point.x, point.y}, 0, nullptr};
        auto* item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
        if (flags != nullptr)
            *flags = info.flags;
        return item;
    }
    BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text)
    {
        TVITEMW t{TVIF_TEXT, item, 0, 0, const_cast<LPWSTR>(text), 0, 0, 0, 0, 0};
        return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&t)));
    }
    DWORD_PTR GetItemData(HTREEITEM item) const
    {
        // lParam starts at 0 and stays so when the handle is unknown, so a result of 0 can mean
        // either no such item or data of 0.
        TVITEMW t{TVIF_PARAM, item, 0, 0, nullptr, 0, 0, 0, 0, 0};
        SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&t));
        return static_cast<DWORD_PTR>(t.lParam);
    }
    // With TVS_CHECKBOXES: whether the item's box is checked, and checking it (no notice).
    BOOL GetCheck(HTREEITEM item) const
    {
        TVITEMW t{TVIF_STATE, item, 0, TVIS_STATEIMAGEMASK, nullptr, 0, 0, 0, 0, 0};
        SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&t));
        // The state image sits in bits 12 to 15: image 2 is 0x2000, image 1 is 0x1000. An item
        // without a box has 0 there and reads as unchecked.
        return (t.state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? TRUE : FALSE;
    }
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE)
    {
        // The state mask confines the change to the image bits, so selection and the other state
        // bits keep their values.
        TVITEMW t{TVIF_STATE, item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK, nullptr, 0, 0, 0, 0, 0};
        return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&t)));
    }
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data)
    {
        TVITEMW t{TVIF_PARAM, item, 0, 0, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(data)};
        return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&t)));
    }
};
