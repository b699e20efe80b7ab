/*
 * Keeps one memory file for each pair of unit name and layout key in a two-level map that owns the
 * files. A pointer from NewFile or Find stays good until its pair is replaced or the map is
 * cleared or destroyed.
 */
#include "viewer/viewmodel/LayoutPresentationMap.h"

#include "base/MemFile.h"

CVLayoutPresentationMap::CVLayoutPresentationMap() = default;
CVLayoutPresentationMap::~CVLayoutPresentationMap() = default;

CMemFile* CVLayoutPresentationMap::NewFile(const CString& unitName, const CString& layoutKey)
{
    auto& slot = m_units[unitName][layoutKey];
    slot = std::make_unique<CMemFile>(1024);
    return slot.get();
}

CMemFile* CVLayoutPresentationMap::Find(const CString& unitName, const CString& layoutKey) const
{
    // Looking up with find rather than [] keeps a miss from adding an empty entry.
    const auto unit = m_units.find(unitName);
    if (unit == m_units.end())
        return nullptr;
    const auto file = unit->second.find(layoutKey);
    return file == unit->second.end() ? nullptr : file->second.get();
}

int CVLayoutPresentationMap::GetFileCount() const
{
    int count = 0;
    for (const auto& unit : m_units)
        count += static_cast<int>(unit.second.size());
    return count;
}

void CVLayoutPresentationMap::Clear()
{
    m_units.clear();
}
