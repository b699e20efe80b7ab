// The up-down control ("msctls_updown32"): two arrow buttons that step a position within a
// range. Each step tells the parent with WM_HSCROLL (UDS_HORZ) or WM_VSCROLL, code
// SB_THUMBPOSITION and the new position, and the control's window as lParam.
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr UINT UDM_SETRANGE = 0x0465;  // lParam MAKELONG(upper, lower)
constexpr UINT UDM_GETRANGE = 0x0466;
constexpr UINT UDM_SETPOS = 0x0467;
constexpr UINT UDM_GETPOS = 0x0468;
constexpr UINT UDM_SETRANGE32 = 0x046F;  // wParam lower, lParam upper
constexpr UINT UDM_GETRANGE32 = 0x0470;  // wParam, lParam: int* lower, upper
constexpr UINT UDM_SETPOS32 = 0x0471;
constexpr UINT UDM_GETPOS32 = 0x0472;    // lParam: BOOL* error (FALSE)

PLATFORM_UI_EXPORT extern const wchar_t UPDOWN_CLASSW[];

class PLATFORM_UI_EXPORT CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void GetRange32(int& lower, int& upper) const
    {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    int SetPos(int pos) { return SetPos32(pos); }
    int GetPos32() const { return static_cast<int>(SendMessage(UDM_GETPOS32, 0, 0)); }
    int GetPos() const { return GetPos32(); }
};

// Registers the control's window class (done when the layer loads; later calls do nothing).
PLATFORM_UI_EXPORT void AfxRegisterUpDownClass();
