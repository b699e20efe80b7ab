// A named set of option values answered by number, as the property manager registers it.
#pragma once

#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVProperties {
public:
    virtual ~CVProperties() = default;
    // Fills the output when the value is stored and leaves it as it was otherwise.
    virtual int GetValue(UINT /*id*/, void* /*out*/, void* /*extra*/) { return 0; }
    virtual int SetProperty(UINT /*id*/, void* /*value*/) { return 0; }
};
