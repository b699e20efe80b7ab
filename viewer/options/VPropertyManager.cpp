/*
 * Keeps a list of option sets in the order they were added, finds them by name and passes property
 * reads and writes on to them. A set answers 2 to end a "first" walk, so earlier sets take
 * precedence. The list holds owning pointers, yet only RemoveAllProperties deletes the sets;
 * single removal and the destructor release them undeleted.
 */
#include "viewer/options/VPropertyManager.h"

#include "api/config/VProperties.h"

#include <algorithm>

CVPropertyManager::CVPropertyManager() = default;

CVPropertyManager::~CVPropertyManager()
{
    for (std::unique_ptr<CVProperties>& set : m_sets)
        static_cast<void>(set.release());
}

std::vector<std::unique_ptr<CVProperties>>::iterator CVPropertyManager::Find(const CVProperties* properties)
{
    return std::find_if(m_sets.begin(), m_sets.end(),
                        [properties](const auto& set) { return set.get() == properties; });
}

int CVPropertyManager::AddProperties(CString name, CVProperties* properties)
{
    // Held twice, the set would be deleted twice by RemoveAllProperties.
    if (properties == nullptr || Find(properties) != m_sets.end())
        return 0;
    properties->SetFUName(name);
    m_sets.emplace_back(properties);
    return 2;
}

CVProperties* CVPropertyManager::GetProperties(CString name)
{
    // Only the pointer is checked for duplicates on adding, so two sets may share a name; the
    // earlier one is found.
    for (const auto& set : m_sets)
        if (set != nullptr && set->GetFUName() == name)
            return set.get();
    return nullptr;
}

int CVPropertyManager::RemoveProperties(CVProperties* properties)
{
    const auto found = Find(properties);
    if (properties == nullptr || found == m_sets.end())
        return 0;
    // Released before the erase, which would otherwise delete the caller's set along with its
    // entry.
    static_cast<void>(found->release());
    m_sets.erase(found);
    return 1;
}

int CVPropertyManager::SetPropertyAll(UINT id, void* in, void* extra)
{
    // A set must not add or remove sets from inside this call, as that would invalidate the loop's
    // iterators.
    for (const auto& set : m_sets)
        if (set != nullptr)
            set->SetProperty(id, in, extra);
    return 2;
}

int CVPropertyManager::SetPropertyFirst(UINT id, void* in, void* extra)
{
    int answer = 0;
    for (const auto& set : m_sets) {
        if (set == nullptr)
            continue;
        answer = set->SetProperty(id, in, extra);
        if (answer == 2)
            return 2;
    }
    // Without a 2 the last set's answer stands: answers 1 then 0 give 0, and an empty list gives
    // 0.
    return answer;
}

int CVPropertyManager::GetPropertyFirst(UINT id, void* out, void* extra)
{
    int answer = 0;
    for (const auto& set : m_sets) {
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
    for (const auto& set : m_sets)
        if (set != nullptr)
            set->Init();
    return 2;
}

int CVPropertyManager::RemoveAllProperties()
{
    // Out of the list before each goes, so that a set's destructor finds no stale entry.
    std::vector<std::unique_ptr<CVProperties>> leaving;
    leaving.swap(m_sets);
    for (std::unique_ptr<CVProperties>& set : leaving)
        set.reset();
    return 2;
}
