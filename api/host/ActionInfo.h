// One action of the viewer's action catalogue, as the viewer and its plug-ins hand it to the
// key map: its caption, id, the operation that runs it and the module that registered it.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CVSysHotKeyActionProcessor;
class CVView;

// A view's action operation (count, value); a derived view's operation is cast to it.
using PFN_VIEW_ACTION = int (CVView::*)(UINT count, int value);
// An action of the viewer's hot-key action processor (key word, key information).
using PFN_SYSTEM_ACTION = int (CVSysHotKeyActionProcessor::*)(UINT key, UINT info);

// What runs an action: the processor's operation for the viewer's own modules, the view's for
// a plug-in's module; both null for none.
struct _ACTIONHANDLER {
    PFN_VIEW_ACTION view = nullptr;
    PFN_SYSTEM_ACTION system = nullptr;

    bool IsSet() const { return view != nullptr || system != nullptr; }
};

struct _ACTIONINFO {
    _ACTIONINFO() = default;
    _ACTIONINFO(CString caption_, UINT id, PFN_VIEW_ACTION handler_, CString module)
        : caption(caption_), actionId(id), handler(handler_), moduleName(module)
    {
    }
    _ACTIONINFO(CString caption_, UINT id, PFN_SYSTEM_ACTION handler_, CString module)
        : caption(caption_), actionId(id), systemHandler(handler_), moduleName(module)
    {
    }
    _ACTIONINFO(const _ACTIONINFO&) = default;
    _ACTIONINFO& operator=(const _ACTIONINFO&) = default;
    virtual ~_ACTIONINFO() = default;

    _ACTIONHANDLER Handler() const { return {handler, systemHandler}; }

    CString caption;
    UINT actionId = 0;
    PFN_VIEW_ACTION handler = nullptr;
    PFN_SYSTEM_ACTION systemHandler = nullptr;
    CString moduleName;
};

// Default key of an action: the virtual-key code in the high 16 bits, the sum of the held
// modifiers' key codes in the low 16 bits (0x10 Shift, 0x11 Ctrl, 0x12 Alt); 0 for none.
constexpr UINT MakeActionKey(UINT key, UINT modifier = 0)
{
    return (key << 16) | modifier;
}
