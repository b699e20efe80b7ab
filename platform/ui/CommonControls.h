// Records of the common controls (tab, list view, tree view) with their Windows layouts.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

struct TREEITEM__;
using HTREEITEM = TREEITEM__*;
// Marker values, not addresses: the negative number is widened to pointer size before the cast, so
// a marker must be compared and never followed as a pointer.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))

// Bits for mask, saying which fields of the record are meant in a call; the other fields are
// ignored.
constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;
struct PLATFORM_UI_EXPORT TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    // Size of the pszText buffer in characters, for calls that fetch text; it plays no part when
    // text is set.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Puts a state image index in bits 12 to 15, the ones LVIS_STATEIMAGEMASK covers: 1 gives 0x1000
// and 2 gives 0x2000, which stand for a cleared and a ticked check box. Index 0 means no state
// image.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr UINT TVIS_SELECTED = 0x0002;
struct PLATFORM_UI_EXPORT LVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Names the bits of state that count; bits outside it are left as they are when a state is
    // set.
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
struct PLATFORM_UI_EXPORT LVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
};
struct PLATFORM_UI_EXPORT NMLISTVIEW {
    // The header must stay the first member: WM_NOTIFY passes a pointer to it, and the receiver
    // casts that to the full record once it knows the code.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Has the bits of both collapse and expand (1 | 2 = 3), so test for equality and not for a single
// bit.
constexpr UINT TVE_TOGGLE = 0x0003;
struct PLATFORM_UI_EXPORT TVITEMW {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
struct PLATFORM_UI_EXPORT TVINSERTSTRUCTW {
    HTREEITEM hParent;
    // The sibling to insert behind, or TVI_FIRST or TVI_LAST for either end of the parent's
    // children.
    HTREEITEM hInsertAfter;
    TVITEMW item;
};
struct PLATFORM_UI_EXPORT NMTREEVIEWW {
    NMHDR hdr;
    UINT action;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};

// The parts of a combo box: its edit (the box itself when it has none) and its drop list.
struct COMBOBOXINFO {
    DWORD cbSize;
    RECT rcItem;
    RECT rcButton;
    DWORD stateButton;
    HWND hwndCombo;
    HWND hwndItem;
    HWND hwndList;
};
PLATFORM_UI_EXPORT BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info);
