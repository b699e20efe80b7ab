// The data units a data manager made and owns: deleted when released or with the list.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CVDataUnit;

class HALVEX_EXPORT CVDataUnitList {
public:
    CVDataUnitList();
    ~CVDataUnitList();
    CVDataUnitList(const CVDataUnitList&) = delete;
    CVDataUnitList& operator=(const CVDataUnitList&) = delete;

    CVDataUnit* Add(std::unique_ptr<CVDataUnit> unit);
    bool Contains(const CVDataUnit* unit) const;
    // Deletes the unit when listed; false (nothing deleted) otherwise.
    bool Remove(const CVDataUnit* unit);
    int GetCount() const { return static_cast<int>(m_units.size()); }
    // The first unit, in the order they were made, with that unit number; null when none.
    CVDataUnit* FindByVolumeID(unsigned int id) const;
    void Clear();

private:
    std::vector<std::unique_ptr<CVDataUnit>> m_units;
};
