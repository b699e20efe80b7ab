// A page of a property sheet: a dialog that a sheet shows in its page area. The page keeps
// its sheet header record, whose module handle names where the page's template lives.
#pragma once

#include "ui/Dialog.h"
#include "ui/UiExport.h"

struct PROPSHEETPAGEW {
    DWORD dwSize = sizeof(PROPSHEETPAGEW);
    DWORD dwFlags = 0;
    HINSTANCE hInstance = nullptr;
    LPCWSTR pszTemplate = nullptr;
    LPCWSTR pszTitle = nullptr;
    LPARAM lParam = 0;
};
using PROPSHEETPAGE = PROPSHEETPAGEW;

class PLATFORM_UI_EXPORT CPropertyPage : public CDialog {
public:
    CPropertyPage() = default;
    explicit CPropertyPage(UINT templateId) : CDialog(templateId) { m_psp.pszTemplate = MAKEINTRESOURCEW(templateId); }

    PROPSHEETPAGEW m_psp;
};
