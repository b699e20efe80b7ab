#include "viewer/loading/VDataUnitList.h"

#include "api/render3d/VDataUnit.h"

#include <algorithm>

CVDataUnitList::CVDataUnitList() = default;

CVDataUnitList::~CVDataUnitList()
{
    Clear();
}

CVDataUnit* CVDataUnitList::Add(std::unique_ptr<CVDataUnit> unit)
{
    m_units.push_back(std::move(unit));
    return m_units.back().get();
}

bool CVDataUnitList::Contains(const CVDataUnit* unit) const
{
    return unit != nullptr && std::any_of(m_units.begin(), m_units.end(),
                                          [unit](const std::unique_ptr<CVDataUnit>& held) { return held.get() == unit; });
}

CVDataUnit* CVDataUnitList::FindByVolumeID(unsigned int id) const
{
    for (const auto& unit : m_units)
        if (unit->GetVolumeID() == id)
            return unit.get();
    return nullptr;
}

bool CVDataUnitList::Remove(const CVDataUnit* unit)
{
    const auto found = std::find_if(m_units.begin(), m_units.end(),
                                    [unit](const std::unique_ptr<CVDataUnit>& held) { return held.get() == unit; });
    if (unit == nullptr || found == m_units.end())
        return false;
    // Out of the list before the destructor runs, so that it cannot find itself there.
    std::unique_ptr<CVDataUnit> leaving = std::move(*found);
    m_units.erase(found);
    return true;
}

void CVDataUnitList::Clear()
{
    // Newest first: a later unit may lean on what an earlier one set up.
    while (!m_units.empty()) {
        std::unique_ptr<CVDataUnit> leaving = std::move(m_units.back());
        m_units.pop_back();
    }
}
