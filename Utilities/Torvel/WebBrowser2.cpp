/*
 * Passes the address to the base control and, if that fails, shows the missing-page notice
 * instead.
 */
#include "Torvel/WebBrowser2.h"

void CWebBrowser2::Navigate(LPCWSTR url)
{
    if (!CHtmlViewCtrl::Navigate(url))
        SetHtml(CString(L"<p>") + kMissingPage + L"</p>");
}
