/*
 * Implements the up-down window class with its state in a map keyed by window handle. Proc answers
 * the UDM messages from that state and turns a mouse press into Step, which moves the position and
 * tells the parent; Paint draws from the same state. An entry appears on first access through Of
 * and goes on WM_NCDESTROY. The map has no lock, so all controls must live on one thread.
 */
#include "ui/SpinButtonCtrl.h"

#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/detail/NcScrollBar.h"

#include <algorithm>
#include <map>
#include <mutex>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

const wchar_t UPDOWN_CLASSW[] = L"msctls_updown32";

namespace updown_ctrl {

// lower may be greater than upper, in which case the range runs downward. Code that needs the
// smaller or larger end must take the min or max of the two.
struct Range {
    int lower = 0;
    int upper = 100;
    int pos = 0;
    int pressed = 0;  // -1 the lower button, +1 the upper one
};

// Windows' default range runs from 100 down to 0.
std::map<HWND, Range>& States()
{
    static std::map<HWND, Range> states;
    return states;
}

// Asking for a handle without an entry creates one, even if the window is gone, so code that may
// run after destruction tests IsWindow first.
Range& Of(HWND hwnd)
{
    auto [it, added] = States().try_emplace(hwnd);
    if (added)
        it->second = Range{100, 0, 0, 0};
    return it->second;
}

// std::clamp needs its bounds in order: in the range from 100 to 0, position 130 becomes
// clamp(130, 0, 100) = 100.
int Clamp(const Range& r, int pos) { return std::clamp(pos, std::min(r.lower, r.upper), std::max(r.lower, r.upper)); }

// The lower button is on the left (horizontal) or at the bottom.
void Halves(HWND hwnd, RECT& lowerBox, RECT& upperBox)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    // Both boxes start as the whole client area and then share one middle edge: a height of 21
    // splits at 10, with rows 0 to 9 above and 10 to 20 below.
    lowerBox = upperBox = r;
    if (GetWindowLongW(hwnd, GWL_STYLE) & UDS_HORZ) {
        lowerBox.right = upperBox.left = (r.left + r.right) / 2;
    } else {
        upperBox.bottom = lowerBox.top = (r.top + r.bottom) / 2;
    }
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    const Range& r = Of(hwnd);
    const bool horizontal = (GetWindowLongW(hwnd, GWL_STYLE) & UDS_HORZ) != 0;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    RECT lowerBox{}, upperBox{};
    Halves(hwnd, lowerBox, upperBox);
    for (int side : {-1, 1}) {
        RECT box = side < 0 ? lowerBox : upperBox;
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &box, face);
        DeleteObject(face);
        DrawEdge(dc, &box, r.pressed == side ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        ui::detail::DrawArrow(dc, box, horizontal, side > 0, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
    EndPaint(hwnd, &ps);
}

// Moves one unit and notifies the parent. In the default range the upper button counts down, since
// upper (0) is less than lower (100).
void Step(HWND hwnd, int side)
{
    Range& r = Of(hwnd);
    // The upper button moves toward the range's upper end, whichever way the range runs.
    const int delta = (r.upper >= r.lower ? 1 : -1) * side;
    int pos = r.pos + delta;
    const int low = std::min(r.lower, r.upper), high = std::max(r.lower, r.upper);
    if (pos < low || pos > high) {
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & UDS_WRAP))
            return;
        // With UDS_WRAP a step past one end lands on the other: from 0 in the default range, the
        // upper button gives -1, which becomes 100.
        pos = pos < low ? high : low;
    }
    // Stored before the parent is told, so a handler that asks for the position gets the new one.
    // The message carries only its low 16 bits.
    r.pos = pos;
    const UINT message = (GetWindowLongW(hwnd, GWL_STYLE) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
    // The parent's handler may have destroyed the control or moved it to another parent, so both
    // are looked up again, and the state reference must not be used from here on.
    if (IsWindow(hwnd) && GetParent(hwnd))
        SendMessageW(GetParent(hwnd), message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills both halves completely, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: {
        if (!IsWindowEnabled(hwnd))
            return 0;
        RECT lowerBox{}, upperBox{};
        Halves(hwnd, lowerBox, upperBox);
        // The casts through short keep the sign of the coordinates: 0xFFFF is -1, not 65535.
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int side = PtInRect(&upperBox, p) ? 1 : PtInRect(&lowerBox, p) ? -1 : 0;
        if (side == 0)
            return 0;
        // Set before Step, whose messages to the parent can end the window's life; nothing touches
        // the state afterwards.
        Of(hwnd).pressed = side;
        InvalidateRect(hwnd, nullptr, FALSE);
        Step(hwnd, side);
        return 0;
    }
    case WM_LBUTTONUP:
        if (IsWindow(hwnd)) {
            Of(hwnd).pressed = 0;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case UDM_SETRANGE: {
        Range& r = Of(hwnd);
        // Each half is a signed 16-bit number, so 0xFFF6 reads as -10.
        r.upper = static_cast<short>(LOWORD(lParam));
        r.lower = static_cast<short>(HIWORD(lParam));
        // The position is pulled into the new range without telling the parent.
        r.pos = Clamp(r, r.pos);
        return 0;
    }
    case UDM_SETRANGE32: {
        Range& r = Of(hwnd);
        r.lower = static_cast<int>(wParam);
        r.upper = static_cast<int>(lParam);
        r.pos = Clamp(r, r.pos);
        return 0;
    }
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(Of(hwnd).upper), static_cast<WORD>(Of(hwnd).lower));
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = Of(hwnd).lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = Of(hwnd).upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        Range& r = Of(hwnd);
        const int old = r.pos;
        // UDM_SETPOS reads a signed 16-bit value, UDM_SETPOS32 the whole int. The result is the
        // position before the change, and the parent gets no message.
        r.pos = Clamp(r, message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam));
        return old;
    }
    case UDM_GETPOS: return MAKELONG(static_cast<WORD>(Of(hwnd).pos), 0);
    case UDM_GETPOS32:
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return Of(hwnd).pos;
    // Handles can be reused, and a leftover entry would pass its range to a new control. The
    // default procedure still runs after this.
    case WM_NCDESTROY: States().erase(hwnd); break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace updown_ctrl

void AfxRegisterUpDownClass()
{
    static std::once_flag once;
    // Reached both from static initialisation and from Create; call_once keeps it to a single
    // registration.
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &updown_ctrl::Proc;
        wc.lpszClassName = UPDOWN_CLASSW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
    });
}

namespace updown_ctrl {
// Dialog templates name the class before any code of the control runs.
const bool g_registered = (AfxRegisterUpDownClass(), true);
} // namespace updown_ctrl

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    // Covers a Create that runs during static initialisation, before g_registered has been set up.
    AfxRegisterUpDownClass();
    return CWnd::Create(UPDOWN_CLASSW, L"", style, r, parent, id);
}
