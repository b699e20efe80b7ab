// The column header of a list view: a child window of the list (control id 0) that keeps no
// columns of its own but answers for the list's columns.
#pragma once

#include "ui/CommonControls.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;

constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_IMAGE = 0x0020;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
// Left alignment is zero and cannot be tested as a bit; mask the format with this value and
// compare the result.
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_STRING = 0x4000;

// Unsigned arithmetic wraps, so notification codes count down from the top of the UINT range and
// must be compared as UINT.
constexpr UINT HDN_FIRST = 0U - 300U;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;

// The mask says which fields take part in a call. For a text query, pszText and cchTextMax
// describe the caller's buffer, so both must be set beforehand.
struct PLATFORM_UI_EXPORT HDITEMW {
    UINT mask;
    int cxy;
    LPWSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using HDITEM = HDITEMW;
using LPHDITEM = HDITEMW*;

struct PLATFORM_UI_EXPORT NMHEADERW {
    // Must stay first, so that a pointer to the common NMHDR can be cast to the whole record.
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMW* pitem;
};

// Holds no state: each call becomes a message that HeaderProc answers from the owning list.
class PLATFORM_UI_EXPORT CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    BOOL GetItemRect(int index, LPRECT rect) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    BOOL GetItem(int index, HDITEMW* item) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    // HeaderProc applies text and width; other fields in the mask are ignored.
    BOOL SetItem(int index, HDITEMW* item)
    {
        return static_cast<BOOL>(SendMessage(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
};
