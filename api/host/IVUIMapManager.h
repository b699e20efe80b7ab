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
};
