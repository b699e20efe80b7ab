// The property manager (viewer object 5008): the viewer's property sets in registration order,
// owned from their registration until RemoveAllProperties deletes them. Sets carry their own
// registry names; a name registered twice answers with the first set.
#pragma once

#include "api/host/IVPropertyManager.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class HALVEX_EXPORT CVPropertyManager : public IVPropertyManager {
public:
    CVPropertyManager();
    // Frees the list, not the sets: they go with RemoveAllProperties, which runs while the
    // plug-ins that registered some are still loaded.
    ~CVPropertyManager() override;
    CVPropertyManager(const CVPropertyManager&) = delete;
    CVPropertyManager& operator=(const CVPropertyManager&) = delete;

    // Names the set and appends it, taking it over; 2, or 0 for no set or one already held.
    int AddProperties(CString name, CVProperties* properties) override;
    // The first set whose name equals name exactly; null when none.
    CVProperties* GetProperties(CString name) override;
    // Hands the set back to the caller; 1, or 0 for a set not held.
    int RemoveProperties(CVProperties* properties) override;
    int SetPropertyAll(UINT id, void* in, void* extra) override;
    int SetPropertyFirst(UINT id, void* in, void* extra) override;
    int GetPropertyFirst(UINT id, void* out, void* extra) override;
    int InitAllProperties() override;
    int RemoveAllProperties() override;

    int GetCount() const { return static_cast<int>(m_sets.size()); }

private:
    std::vector<std::unique_ptr<CVProperties>> m_sets;
    // The held set of that address, or the end.
    std::vector<std::unique_ptr<CVProperties>>::iterator Find(const CVProperties* properties);
};
