// The property manager (viewer object 5008): the viewer's property sets in registration order,
// owned from their registration until RemoveAllProperties deletes them. Sets carry their own
// registry names; a name registered twice answers with the first set.
#pragma once

#include "api/host/IVPropertyManager.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class HALVEX_EXPORT CVPropertyManager : public IVPropertyManager {
public:
    CVPropertyManager() = default;
    // Frees the list, not the sets: they go with RemoveAllProperties.
    ~CVPropertyManager() override = default;
    CVPropertyManager(const CVPropertyManager&) = delete;
    CVPropertyManager& operator=(const CVPropertyManager&) = delete;

    // Names the set and appends it; 2, or 0 for no set or one already held.
    int AddProperties(CString name, CVProperties* properties) override;
    // The first set whose name equals name exactly; null when none.
    CVProperties* GetProperties(CString name) override;
    int RemoveProperties(CVProperties* properties) override;
    int SetPropertyAll(UINT id, void* in, void* extra) override;
    int SetPropertyFirst(UINT id, void* in, void* extra) override;
    int GetPropertyFirst(UINT id, void* out, void* extra) override;
    int InitAllProperties() override;
    int RemoveAllProperties() override;

    int GetCount() const { return static_cast<int>(m_sets.size()); }

private:
    std::vector<CVProperties*> m_sets;
};
