// What the imaging library asks of the viewer's property manager (viewer object 5008): the
// property sets registered by name ("2D", "Mammo", "OPTION", ...).
#pragma once

#include "base/CString.h"

namespace corbant {
constexpr int kViewerPropertyManager = 5008;
// The "Mammo" set's mirror option for mammogram thumbnails (a four-byte value).
constexpr int kPropertyMammoMirror = 11519;
} // namespace corbant

class CVProperties {
public:
    virtual ~CVProperties() = default;
    // Writes the property's value; key names a keyed property, else null. 2 when it answered.
    virtual int GetProperty(int id, void* value, LPCWSTR key) = 0;
};

class IVPropertyManager {
public:
    virtual ~IVPropertyManager() = default;
    // The set registered under the name, or null.
    virtual CVProperties* GetProperties(CString name) = 0;
};
