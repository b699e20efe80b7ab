// The extension-module record: while it lives, the bitmaps of its module join the resource
// search (AfxFindResourceHandle), after the current resource module and before the program's.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

class PLATFORM_UI_EXPORT CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(HINSTANCE module);
    ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HINSTANCE GetModule() const { return m_module; }

private:
    HINSTANCE m_module;
};
