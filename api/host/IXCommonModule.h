// The interface of the two top-level modules, the viewer and the study list, in slot order.
#pragma once

#include "base/Types.h"

// The host's global-object lookup: an object by its id, or null.
using PFN_GLOBAL_OBJECT = void* (*)(UINT id);

class IXCommonModule {
public:
    virtual ~IXCommonModule() = default;
    // One-way message: 0 not handled, positive handled, -1 an id the module does not know.
    virtual int Send(UINT id, IXCommonModule* sender, void* data) = 0;
    virtual int Request(UINT id, IXCommonModule* sender, void* in, void* out) = 0;
    // The lookup travels as a function pointer (a 32-bit number cannot hold its address).
    virtual int Init(PFN_GLOBAL_OBJECT lookup) = 0;
    virtual int Destroy() { return 0; }
};
