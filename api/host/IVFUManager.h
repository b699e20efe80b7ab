// What the imaging library asks of the viewer shell's function-unit manager (viewer object
// 5003): the codes that packed parameter ids carry for function-unit names.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"

class CORBANT_EXPORT IVFUManager {
public:
    virtual ~IVFUManager() = default;
    // 0 for the empty name, 1 for a name that is not registered, else the unit's code.
    virtual int IsFUName(CString name) = 0;
    // "Undefined" for code 1, the registered name of the code, or empty.
    virtual CString GetFUName(int code) = 0;
};
