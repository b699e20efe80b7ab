// A read-only view of a local HTML page: the page and the pictures it names are read from
// local files only; nothing runs script and nothing is fetched over the network. Window class
// "PelidorHtmlView" answers the messages below.
#pragma once

#include "base/CString.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

// lParam: the page's path (LPCWSTR). TRUE when the page was read and is shown; otherwise the
// view is emptied and FALSE returned.
constexpr UINT HVM_NAVIGATE = WM_USER + 101;
// lParam: an HTML text (LPCWSTR) shown in place of the page; the location stays, so a notice
// can stand for a page that could not be read.
constexpr UINT HVM_SETHTML = WM_USER + 102;
// wParam: the buffer's size in characters, lParam: the buffer (LPWSTR). The path of the page
// shown, whether or not it could be read; the result is its length (a null buffer takes none).
constexpr UINT HVM_GETLOCATION = WM_USER + 103;
// The plain text that the view shows, given the same way.
constexpr UINT HVM_GETPLAINTEXT = WM_USER + 104;

class PLATFORM_UI_EXPORT CHtmlViewCtrl : public CWnd {
    DECLARE_DYNAMIC(CHtmlViewCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    {
        return CWnd::Create(L"PelidorHtmlView", L"", style, r, parent, id);
    }
    BOOL Navigate(LPCWSTR path) { return static_cast<BOOL>(SendMessage(HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(path))); }
    void SetHtml(LPCWSTR html) { SendMessage(HVM_SETHTML, 0, reinterpret_cast<LPARAM>(html)); }
    CString GetLocation() const;
    CString GetPlainText() const;
};
