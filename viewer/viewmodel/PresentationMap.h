// A monitor's layout presentation map: for each function-unit name, the unit's layout state
// per layout key (a modality, or "COMBINE"), each kept in a memory file it owns.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <map>
#include <memory>

class CMemFile;

class HALVEX_EXPORT CVPresentationMap {
public:
    CVPresentationMap();
    ~CVPresentationMap();
    CVPresentationMap(const CVPresentationMap&) = delete;
    CVPresentationMap& operator=(const CVPresentationMap&) = delete;

    // A new empty file (grow size 1024) under the unit and key; one stored before is freed.
    CMemFile* NewFile(const CString& unitName, const CString& layoutKey);
    // Null when none is stored.
    CMemFile* Find(const CString& unitName, const CString& layoutKey) const;
    int GetUnitCount() const { return static_cast<int>(m_units.size()); }
    int GetFileCount() const;
    // Frees every file and inner map.
    void Clear();

private:
    std::map<CString, std::map<CString, std::unique_ptr<CMemFile>>> m_units;
};
