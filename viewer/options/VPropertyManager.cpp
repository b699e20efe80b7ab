#include "viewer/options/VPropertyManager.h"

#include "viewer/options/VProperties.h"

CVPropertyManager::~CVPropertyManager()
{
    for (auto& entry : m_sets)
        delete entry.second;
}

void CVPropertyManager::RegisterProperties(CString name, CVProperties* properties)
{
    CVProperties*& slot = m_sets[name];
    if (slot != properties)
        delete slot;
    slot = properties;
}

CVProperties* CVPropertyManager::GetProperties(CString name) const
{
    const auto found = m_sets.find(name);
    return found != m_sets.end() ? found->second : nullptr;
}
