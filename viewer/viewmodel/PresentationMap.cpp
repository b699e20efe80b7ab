/*
 * Stores layout state as memory files, first by unit name and then by layout key, and owns them
 * all. NewFile fills or replaces an entry and Find only reads, so callers borrow the pointers and
 * lose them on replacement, Clear or destruction.
 */
#include "viewer/viewmodel/PresentationMap.h"

#include "base/MemFile.h"

namespace presentationmap {

// The memory file grows by a kilobyte at a time.
constexpr UINT kFileGrowBytes = 1024;

} // namespace presentationmap

CVPresentationMap::CVPresentationMap() = default;
// Defined here because freeing the files needs the full CMemFile type, which the header only
// declares.
CVPresentationMap::~CVPresentationMap() = default;

CMemFile* CVPresentationMap::NewFile(const CString& unitName, const CString& layoutKey)
{
    auto& slot = m_units[unitName][layoutKey];
    slot = std::make_unique<CMemFile>(presentationmap::kFileGrowBytes);
    return slot.get();
}

CMemFile* CVPresentationMap::Find(const CString& unitName, const CString& layoutKey) const
{
    const auto unit = m_units.find(unitName);
    if (unit == m_units.end())
        return nullptr;
    const auto file = unit->second.find(layoutKey);
    return file == unit->second.end() ? nullptr : file->second.get();
}

int CVPresentationMap::GetFileCount() const
{
    int count = 0;
    for (const auto& unit : m_units)
        count += static_cast<int>(unit.second.size());
    return count;
}

void CVPresentationMap::Clear()
{
    m_units.clear();
}
