// The viewer's key map (viewer object 5018) as the viewer and its plug-ins reach it. A key
// code holds the virtual key in the low 16 bits and one modifier (0x10 Shift, 0x11 Ctrl,
// 0x12 Alt) in the high 16 bits; 0 is no key.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

struct _ACTIONINFO;
struct _ACTIONHANDLER;

class IVUIMapManager {
public:
    virtual ~IVUIMapManager() = default;
    // The key code of a key message under the live state of Shift, Ctrl and Alt.
    virtual UINT GetKeyCode(UINT key, UINT repeat, UINT flags) = 0;
    // The key bound to the action of the module; 0 when none.
    virtual UINT GetActionKeyCode(int actionId, CString module) = 0;
    // The display text of that key; empty when none.
    virtual void GetActionKeyText(CString& text, int actionId, CString module) = 0;
    // What runs the key in the module; an empty handler when nothing is bound.
    virtual _ACTIONHANDLER GetActionHandler(UINT keyCode, CString module) = 0;
    virtual int LoadKeyMap() = 0;
    virtual int ClearKeyMap() = 0;
    // Copies what it keeps of the count declarations and the count default key words.
    virtual int AddActions(_ACTIONINFO* actions, int count, CString module, UINT* keys) = 0;
    virtual int AddFallbackActions(_ACTIONINFO* actions, int count, CString module, UINT* keys) = 0;
    virtual _ACTIONHANDLER GetFallbackActionHandler(UINT keyCode, CString module) = 0;
};
