// Run-time classes and owner-draw reflection of the standard control classes.
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/RichEditCtrl.h"
#include "ui/ListBox.h"
#include "ui/ListCtrl.h"
#include "ui/ProgressCtrl.h"
#include "ui/ScrollBar.h"
#include "ui/SliderCtrl.h"
#include "ui/Static.h"
#include "ui/TabCtrl.h"
#include "ui/TreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CEdit)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// The characters an item's text is read into.
constexpr size_t kItemTextLength = 1024;

// Turns a constructor, whose address can't be taken, into a function that can be passed by
// pointer. Each instantiation makes one control class and returns it as a CWnd*.
template <typename T>
CWnd* Make()
{
    return new T;
}

// Registration happens in the constructor of a namespace-scope object, so it runs during static
// initialisation without an explicit call. The order against other source files' objects is not
// fixed, so AfxRegisterTempWndClass must not rely on one of them being constructed already.
struct TempClasses {
    TempClasses()
    {
        AfxRegisterTempWndClass(L"Button", &Make<CButton>);
        AfxRegisterTempWndClass(L"Static", &Make<CStatic>);
        AfxRegisterTempWndClass(L"Edit", &Make<CEdit>);
        AfxRegisterTempWndClass(L"RichEdit20W", &Make<CRichEditCtrl>);
        AfxRegisterTempWndClass(L"ListBox", &Make<CListBox>);
        AfxRegisterTempWndClass(L"ComboBox", &Make<CComboBox>);
        AfxRegisterTempWndClass(L"ScrollBar", &Make<CScrollBar>);
        AfxRegisterTempWndClass(L"msctls_trackbar32", &Make<CSliderCtrl>);
        AfxRegisterTempWndClass(L"msctls_progress32", &Make<CProgressCtrl>);
        AfxRegisterTempWndClass(L"SysTabControl32", &Make<CTabCtrl>);
        AfxRegisterTempWndClass(L"SysListView32", &Make<CListCtrl>);
        AfxRegisterTempWndClass(L"SysTreeView32", &Make<CTreeCtrl>);
        AfxRegisterTempWndClass(L"SysHeader32", &Make<CHeaderCtrl>);
    }
} tempClasses;

} // namespace

// Lets the button draw itself when WM_DRAWITEM, which Windows sends to the parent, is passed back
// to it. The result receives the message's answer, while the returned TRUE reports it as handled;
// other messages go to the base class.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

// Besides drawing, an owner-drawn list is asked for item sizes. MeasureItem writes into the
// sender's own structure through lParam, so nothing needs copying back afterwards.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM)
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    *result = TRUE;
    return TRUE;
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM)
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    *result = TRUE;
    return TRUE;
}

// Asks for the length first, so the text is not cut to a fixed size: a length of 5 gives a buffer
// of 6, the last place being for the terminator.
void CListBox::GetText(int i, CString& out) const
{
    const int n = GetTextLen(i);
    // An invalid index gives a negative length (LB_ERR is -1). Without this test -1 would become a
    // buffer of 0 characters for GetText to write into.
    if (n < 0) {
        out = CString();
        return;
    }
    std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1);
    GetText(i, buf.data());
    out = CString(buf.data());
}

void CComboBox::GetLBText(int i, CString& out) const
{
    const int n = GetLBTextLen(i);
    // CB_ERR is -1 as well, so the failure has to be caught before the length is turned into a
    // buffer size.
    if (n < 0) {
        out = CString();
        return;
    }
    std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 1);
    GetLBText(i, buf.data());
    out = CString(buf.data());
}

CString CListCtrl::GetItemText(int i, int sub) const
{
    // The vector starts zero-filled, so the result is an empty string if the control writes
    // nothing, as for an item that doesn't exist.
    std::vector<wchar_t> buf(kItemTextLength);
    LVITEMW item{LVIF_TEXT, i, sub, 0, 0, buf.data(), static_cast<int>(buf.size()), 0, 0, 0};
    SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    return CString(buf.data());
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // The zero-filled buffer again stands for an empty text on failure; the answer of TVM_GETITEMW
    // is therefore not looked at.
    std::vector<wchar_t> buf(kItemTextLength);
    TVITEMW t{TVIF_TEXT, item, 0, 0, buf.data(), static_cast<int>(buf.size()), 0, 0, 0, 0};
    SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&t));
    return CString(buf.data());
}
