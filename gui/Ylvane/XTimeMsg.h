// The shared transient message window: a text shown for a while, then gone by itself.
#pragma once

#include "Ylvane/YlvaneExport.h"

class CWnd;

class YLVANE_EXPORT CXTimeMsg {
public:
    // Destroys the shared window when it exists.
    static void Release();
    // The shared window, null while none exists.
    static CWnd* GetShared();

private:
    static CWnd* s_pShared;
};
