#include "units3d/common/V3DUnitPropertySets.h"

#include "Gorvane/V3DProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "units3d/common/Units3DEntry.h"

#include <memory>
#include <vector>

namespace v3dunitpropertysets {

std::vector<CV3DProperties*>& Added()
{
    static std::vector<CV3DProperties*> sets;
    return sets;
}

IVPropertyManager* Manager() { return GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager); }

} // namespace v3dunitpropertysets

namespace units3d {

void AddPropertySets()
{
    IVPropertyManager* manager = v3dunitpropertysets::Manager();
    if (manager == nullptr)
        return;
    for (const wchar_t* name : kUnitNames) {
        if (manager->GetProperties(name) != nullptr)
            continue;
        auto set = std::make_unique<CV3DProperties>(name);
        // The defaults until the viewer reads the configuration into every set.
        set->InitDefaultProperties();
        if (manager->AddProperties(name, set.get()) != 0)
            v3dunitpropertysets::Added().push_back(set.release());
    }
}

void DropPropertySets()
{
    IVPropertyManager* manager = v3dunitpropertysets::Manager();
    for (CV3DProperties* set : v3dunitpropertysets::Added())
        // A manager that no longer lists a set has deleted it already.
        if (manager != nullptr && manager->RemoveProperties(set) == 1)
            delete set;
    v3dunitpropertysets::Added().clear();
}

} // namespace units3d
