// The sheet header record of a property page: the module handle names where the page's
// template lives.
#pragma once

#include "ui/WinDef.h"

struct PROPSHEETPAGEW {
    DWORD dwSize = sizeof(PROPSHEETPAGEW);
    DWORD dwFlags = 0;
    HINSTANCE hInstance = nullptr;
    LPCWSTR pszTemplate = nullptr;
    LPCWSTR pszTitle = nullptr;
    LPARAM lParam = 0;
};
using PROPSHEETPAGE = PROPSHEETPAGEW;
