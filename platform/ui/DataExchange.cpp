/*
 * Moves values between dialog controls and variables, in the direction m_bSaveAndValidate gives:
 * true reads the controls, false fills them. Each DDX function looks up its control by id, which
 * also records it as the last control, and the DDV checks then judge the value just read. A failed
 * check goes through Fail, which throws CUserException, so the rest of the exchange is skipped and
 * whoever runs it must catch that.
 */
#include "ui/DataExchange.h"

#include "ui/Wnd.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <vector>

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // A wrong id ends the exchange silently; no message is shown.
    if (!h) throw CUserException();
    // Fail and DDV_MaxChars act on this control, so a DDV call must directly follow the DDX call
    // for its value.
    m_hWndLastControl = h;
    return h;
}

// Shows the message, if there is one, then puts the focus on the offending control with its text
// selected, ready to be retyped. It never returns normally, and callers count on that to leave
// their variables unchanged.
void CDataExchange::Fail(LPCWSTR message)
{
    if (message) ::MessageBoxW(m_pDlgWnd->m_hWnd, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
    // Only a value the user typed can be corrected, so focus stays put when filling controls.
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

namespace {

CString TextOf(HWND h)
{
    // The length excludes the terminating null, hence the extra element; an empty control still
    // gives a valid one-character buffer.
    const int n = ::GetWindowTextLengthW(h);
    std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1);
    ::GetWindowTextW(h, buf.data(), n + 1);
    return CString(buf.data());
}

// Shared by the numeric DDX_Text overloads; the type of value picks the parser, and fmt must match
// that type.
template <typename T>
void NumberText(CDataExchange* dx, int id, T& value, const wchar_t* fmt, const wchar_t* error)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        const CString s = TextOf(h);
        const wchar_t* p = s.GetString();
        wchar_t* end = nullptr;
        // The wcsto functions set errno on overflow but don't clear it on success, so an old
        // ERANGE would reject good input.
        errno = 0;
        T v{};
        if constexpr (std::is_floating_point_v<T>) v = static_cast<T>(std::wcstod(p, &end));
        else if constexpr (std::is_unsigned_v<T>) v = static_cast<T>(std::wcstoul(p, &end, 10));
        else v = static_cast<T>(std::wcstol(p, &end, 10));
        while (end && *end == L' ') ++end;
        // Rejects empty text, since nothing was parsed, and leftovers: "12 " passes as 12, "12x"
        // fails.
        if (end == p || (end && *end) || errno == ERANGE) dx->Fail(error);
        value = v;
    } else {
        wchar_t buf[64];
        std::swprintf(buf, 64, fmt, value);
        ::SetWindowTextW(h, buf);
    }
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) value = TextOf(h);
    else ::SetWindowTextW(h, value.GetString());
}

void DDX_Text(CDataExchange* dx, int id, int& value) { NumberText(dx, id, value, L"%d", L"Please enter an integer."); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { NumberText(dx, id, value, L"%u", L"Please enter a positive integer."); }
void DDX_Text(CDataExchange* dx, int id, long& value) { NumberText(dx, id, value, L"%ld", L"Please enter an integer."); }
void DDX_Text(CDataExchange* dx, int id, double& value) { NumberText(dx, id, value, L"%.15g", L"Please enter a number."); }
void DDX_Text(CDataExchange* dx, int id, float& value)
{
    // Goes through a double to share the parser, but prints 7 digits: 0.1f shows as 0.1, where the
    // 15 digits used for double would show 0.100000001490116.
    double d = value;
    NumberText(dx, id, d, L"%.7g", L"Please enter a number.");
    value = static_cast<float>(d);
}

// The value is the button's check state: 0 clear, 1 checked, 2 indeterminate for three-state
// boxes.
void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageW(h, BM_GETCHECK, 0, 0));
    else ::SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    // The group runs from the first radio button to the next control with WS_GROUP.
    HWND h = dx->PrepareCtrl(id);
    // Stays -1 when no button in the group is checked; filling with -1 likewise clears them all.
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND c = h; c; c = ::GetWindow(c, GW_HWNDNEXT), ++index) {
        // The first button normally carries WS_GROUP itself, so it is exempt from the test. With
        // three buttons and the last one checked, the loop stores 2.
        if (c != h && (::GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageW(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

// No selection reads as LB_ERR, which is -1, and filling with -1 clears the selection.
void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(h, LB_GETCURSEL, 0, 0));
    else ::SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// As with list boxes, -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageW(h, CB_GETCURSEL, 0, 0));
    else ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// When filling, the search covers the whole list and matches by prefix without regard to case, so
// "Re" can select "Red". If no entry matches, the text goes into the edit field instead.
void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = TextOf(h);
    } else if (::SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        ::SetWindowTextW(h, value.GetString());
    }
}

void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        const LRESULT i = ::SendMessageW(h, LB_GETCURSEL, 0, 0);
        // Without a selection there is no text to fetch, so the value becomes empty.
        if (i == LB_ERR) {
            value = CString();
            return;
        }
        std::vector<wchar_t> buf(static_cast<std::size_t>(::SendMessageW(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1);
        ::SendMessageW(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
        value = CString(buf.data());
    } else {
        ::SendMessageW(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    }
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageW(h, TBM_GETPOS, 0, 0));
    else ::SendMessageW(h, TBM_SETPOS, TRUE, value);
}

void DDX_Scroll(CDataExchange* dx, int id, int& value)
{
    HWND h = dx->PrepareCtrl(id);
    // SB_CTL because the handle is the scroll bar control itself, not a window with bars at its
    // edges.
    if (dx->m_bSaveAndValidate) value = ::GetScrollPos(h, SB_CTL);
    else ::SetScrollPos(h, SB_CTL, value, TRUE);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // The exchange runs many times over a dialog's life, but a control is subclassed only on the
    // first; later passes find it attached and leave.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h)) throw CUserException();
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max)
{
    // Both limits are allowed values. Nothing is checked while filling, so an out-of-range
    // variable is still displayed.
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max)) return;
    wchar_t buf[128];
    std::swprintf(buf, 128, L"Enter an integer between %d and %d.", min, max);
    dx->Fail(buf);
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max)
{
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max)) return;
    wchar_t buf[128];
    std::swprintf(buf, 128, L"Enter an integer between %u and %u.", min, max);
    dx->Fail(buf);
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max)
{
    // Written as a test for being inside the range, so a NaN, which fails both comparisons, is
    // rejected.
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max)) return;
    wchar_t buf[128];
    std::swprintf(buf, 128, L"Enter a number between %g and %g.", min, max);
    dx->Fail(buf);
}

// Works in both directions: filling sets the edit control's typing limit, reading checks the
// length again, as text set by the program is not bound by that limit. Exactly max characters
// pass.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int max)
{
    if (dx->m_bSaveAndValidate && value.GetLength() > max) {
        wchar_t buf[128];
        std::swprintf(buf, 128, L"Enter no more than %d characters.", max);
        dx->Fail(buf);
    } else if (!dx->m_bSaveAndValidate && dx->m_hWndLastControl) {
        ::SendMessageW(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(max), 0);
    }
}
