// What plug-ins ask of the viewer's property manager (viewer object 5008): settings objects by
// name.
#pragma once

#include "base/CString.h"

class CVProperties;

class IVPropertyManager {
public:
    virtual ~IVPropertyManager() = default;
    // Names the object (SetFUName) and keeps it.
    virtual int AddProperties(CString name, CVProperties* properties) = 0;
    // The object whose name equals name exactly, or null.
    virtual CVProperties* GetProperties(CString name) = 0;
    // Gives the object back to the caller without deleting it; 0 when it was not kept.
    virtual int RemoveProperties(CVProperties* properties) = 0;
};
