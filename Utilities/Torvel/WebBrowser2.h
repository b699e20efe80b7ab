// The browser of the report form: shows the page the document wrote, or a notice when the
// page cannot be read.
#pragma once

#include "ui/HtmlView.h"

class CWebBrowser2 : public CHtmlViewCtrl {
public:
    static constexpr LPCWSTR kMissingPage = L"The report could not be shown.";
    // What a window that shows no report yet says: the frame has no menu, so the key is named.
    static constexpr LPCWSTR kNoReport =
        L"No report is open. Press Ctrl+O to open a structured report or a report list (.dat).";

    // The page's path, as the browser takes a local address.
    void Navigate(LPCWSTR url);
    CString GetLocationURL() const { return GetLocation(); }
};
