// What plug-ins ask of the viewer's UI map manager (viewer object 5018).
#pragma once

#include "base/CString.h"
#include "base/Types.h"

struct _ACTIONINFO;

class IVUIMapManager {
public:
    virtual ~IVUIMapManager() = default;
    // Copies what it keeps of the count records and the count default keys.
    virtual int RegisterActionTable(_ACTIONINFO* actions, int count, CString module, UINT* keys) = 0;
    // The action bound to the key (its code, repeat count and flags); 0 for none.
    virtual UINT GetKeyAction(UINT key, UINT repeat, UINT flags)
    {
        (void)key;
        (void)repeat;
        (void)flags;
        return 0;
    }
    // Whether the module has the action.
    virtual int HasModuleAction(CString module, UINT action)
    {
        (void)module;
        (void)action;
        return 0;
    }
    // The record of an action in a module, whose handler runs it; null when none.
    virtual const _ACTIONINFO* GetActionHandler(CString module, UINT action)
    {
        (void)module;
        (void)action;
        return nullptr;
    }
};
