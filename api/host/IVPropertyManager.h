// What the viewer's libraries and plug-ins ask of the viewer's property manager (viewer object
// 5008): the settings objects registered by name ("2D", "Mammo", "OPTION", ...).
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CVProperties;

namespace corbant {
// The "Mammo" set's mirror option for mammogram thumbnails (a four-byte value).
constexpr int kPropertyMammoMirror = 11519;
} // namespace corbant

class IVPropertyManager {
public:
    virtual ~IVPropertyManager() = default;
    // The object whose name equals name exactly, or null.
    virtual CVProperties* GetProperties(CString name) = 0;
    // Names the object (SetFUName) and keeps it; 0 when it is not kept.
    virtual int AddProperties(CString /*name*/, CVProperties* /*properties*/) { return 0; }
    // Gives the object back to the caller without deleting it; 0 when it was not kept.
    virtual int RemoveProperties(CVProperties* /*properties*/) { return 0; }

    // Every set, in registration order, is given the value; 2.
    virtual int SetPropertyAll(UINT /*id*/, void* /*in*/, void* /*extra*/) { return 0; }
    // The sets are asked in registration order until one answers 2: 2 then, else the last
    // answer, 0 with no set.
    virtual int SetPropertyFirst(UINT /*id*/, void* /*in*/, void* /*extra*/) { return 0; }
    virtual int GetPropertyFirst(UINT /*id*/, void* /*out*/, void* /*extra*/) { return 0; }
    // Every set reads itself from the viewer configuration; 2.
    virtual int InitAllProperties() { return 0; }
    // Deletes every set; 2.
    virtual int RemoveAllProperties() { return 0; }
};
