#include "viewer/options/VPropertyManager.h"

#include "api/config/VProperties.h"

#include <algorithm>

int CVPropertyManager::AddProperties(CString name, CVProperties* properties)
{
    // Held twice, the set would be deleted twice by RemoveAllProperties.
    if (properties == nullptr || std::find(m_sets.begin(), m_sets.end(), properties) != m_sets.end())
        return 0;
    properties->SetFUName(name);
    m_sets.push_back(properties);
    return 2;
}

CVProperties* CVPropertyManager::GetProperties(CString name)
{
    for (CVProperties* set : m_sets)
        if (set != nullptr && set->GetFUName() == name)
            return set;
    return nullptr;
}

int CVPropertyManager::RemoveProperties(CVProperties* properties)
{
    const auto found = std::find(m_sets.begin(), m_sets.end(), properties);
    if (properties == nullptr || found == m_sets.end())
        return 0;
    m_sets.erase(found);
    return 1;
}

int CVPropertyManager::SetPropertyAll(UINT id, void* in, void* extra)
{
    for (CVProperties* set : m_sets)
        if (set != nullptr)
            set->SetProperty(id, in, extra);
    return 2;
}

int CVPropertyManager::SetPropertyFirst(UINT id, void* in, void* extra)
{
    int answer = 0;
    for (CVProperties* set : m_sets) {
        if (set == nullptr)
            continue;
        answer = set->SetProperty(id, in, extra);
        if (answer == 2)
            return 2;
    }
    return answer;
}

int CVPropertyManager::GetPropertyFirst(UINT id, void* out, void* extra)
{
    int answer = 0;
    for (CVProperties* set : m_sets) {
        if (set == nullptr)
            continue;
        answer = set->GetProperty(id, out, extra);
        if (answer == 2)
            return 2;
    }
    return answer;
}

int CVPropertyManager::InitAllProperties()
{
    for (CVProperties* set : m_sets)
        if (set != nullptr)
            set->Init();
    return 2;
}

int CVPropertyManager::RemoveAllProperties()
{
    // Out of the list before each goes, so that a set's destructor finds no stale entry.
    std::vector<CVProperties*> leaving;
    leaving.swap(m_sets);
    for (CVProperties* set : leaving)
        delete set;
    return 2;
}
