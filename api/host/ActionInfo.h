// One action of the viewer's action catalogue, as a plug-in hands it to the UI map manager:
// its caption, id, the view operation that runs it and the module that registered it.
#pragma once

#include "api/render2d/VView.h"
#include "base/CString.h"
#include "base/Types.h"

// A view's action operation (count, value); a derived view's operation is cast to it.
using PFN_VIEW_ACTION = int (CVView::*)(UINT count, int value);

struct _ACTIONINFO {
    _ACTIONINFO() = default;
    _ACTIONINFO(CString caption_, UINT id, PFN_VIEW_ACTION handler_, CString module)
        : caption(caption_), actionId(id), handler(handler_), moduleName(module)
    {
    }
    _ACTIONINFO(const _ACTIONINFO&) = default;
    _ACTIONINFO& operator=(const _ACTIONINFO&) = default;
    virtual ~_ACTIONINFO() = default;

    CString caption;
    UINT actionId = 0;
    PFN_VIEW_ACTION handler = nullptr;
    CString moduleName;
};

// Default key of an action: the virtual-key code in the high 16 bits, the modifier's in the
// low 16 bits (0x10 Shift, 0x11 Ctrl, 0x12 Alt); 0 for none.
constexpr UINT MakeActionKey(UINT key, UINT modifier = 0)
{
    return (key << 16) | modifier;
}
