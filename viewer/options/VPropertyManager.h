// The viewer's property manager (viewer object 5008): the property sets by name.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <map>

class CVProperties;

namespace corbant {
constexpr int kViewerPropertyManager = 5008;
// The "OPTION" set's display time of timed messages in seconds (a 32-bit float).
constexpr unsigned int kOptionMessageDisplayDuration = 12038;
} // namespace corbant

class HALVEX_EXPORT CVPropertyManager {
public:
    CVPropertyManager() = default;
    ~CVPropertyManager();
    CVPropertyManager(const CVPropertyManager&) = delete;
    CVPropertyManager& operator=(const CVPropertyManager&) = delete;

    // Takes ownership; a set registered under the name before is deleted.
    void RegisterProperties(CString name, CVProperties* properties);
    // The set registered under exactly that name, or null.
    CVProperties* GetProperties(CString name) const;

private:
    std::map<CString, CVProperties*> m_sets;
};
