// Tree-view messages and styles beyond the basic item ones.
#pragma once

#include "ui/CommonControls.h"
#include "ui/WinMessages.h"

constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
// lParam: a TVHITTESTINFO whose pt (client coordinates) is read; the item there, null when none.
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
// With TVM_SELECTITEM and TVM_GETNEXTITEM: the item shown as a drag's drop target.
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};

constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
// Every item carries a check box: state image 1 unchecked, 2 checked (TVIS_STATEIMAGEMASK).
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;

constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr int I_IMAGECALLBACK = -1;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
// Sent to the parent after the user turned an item's check box; not for the program's changes.
constexpr UINT TVN_ITEMCHANGEDW = TVN_FIRST - 69;
#define TVN_ITEMCHANGED TVN_ITEMCHANGEDW

struct NMTVITEMCHANGE {
    NMHDR hdr;
    UINT uChanged;
    HTREEITEM hItem;
    UINT uStateNew;
    UINT uStateOld;
    LPARAM lParam;
};
constexpr UINT TVN_GETDISPINFOW = TVN_FIRST - 52;
#define TVN_GETDISPINFO TVN_GETDISPINFOW

struct NMTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
};

// Tree lists: a tree view with columns beside the tree column (the item text is column 0).
// wParam: the column; lParam: a TVCOLUMNW. Insert appends the column and shows the header.
constexpr UINT TVM_INSERTLISTCOLUMNW = TV_FIRST + 0x70;
// wParam: the column; lParam: a TVITEMW whose hItem names the row and pszText the text.
constexpr UINT TVM_SETLISTTEXTW = TV_FIRST + 0x71;
constexpr UINT TVM_GETLISTTEXTW = TV_FIRST + 0x72;
constexpr UINT TVM_GETLISTCOLUMNCOUNT = TV_FIRST + 0x73;

struct TVCOLUMNW {
    LPCWSTR pszText;
    int cx;
};
