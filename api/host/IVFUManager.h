// The viewer shell's function-unit manager (viewer object 5003), in slot order: the codes that
// packed parameter ids carry for function-unit names, and the units of the loaded plug-ins.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CVFunctionUnit;

class CORBANT_EXPORT IVFUManager {
public:
    virtual ~IVFUManager() = default;
    virtual int ReturnTrue(void* unused) { return 1; }
    virtual int ReturnTrue2(void* unused) { return 1; }
    // 0 for the empty name, 1 for a name that is not registered, else the unit's code.
    virtual int IsFUName(CString name) = 0;
    // "Undefined" for code 1, the registered name of the code, or empty.
    virtual CString GetFUName(int code) = 0;
    // A new array (array new) of the start-up units' names, their number in count; the caller
    // frees it with array delete.
    virtual CString* GetStartUpFUNames(int& count)
    {
        count = 0;
        return new CString[0];
    }
    // The new unit, owned by the caller, or null.
    virtual CVFunctionUnit* CreateFU(CString name, void* display) { return nullptr; }
    virtual int CallIPUFunction(CString name, CString kind, void* data) { return 0; }
    virtual int HasIPU(CString name, CString kind) { return 0; }
    virtual int GetFUCount() { return 0; }
};
