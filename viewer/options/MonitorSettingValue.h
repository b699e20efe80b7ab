// One monitor's default-layout settings as the default-layout page edits them, and the page's
// array of them indexed by monitor.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

struct HALVEX_EXPORT _MONITOR_SETTING_VALUE {
    CString Imageset_Layout_Name;  // a preset name, or "Worklist"
    CString Enhanced_mode_name;    // a special study type; empty for none
    std::int32_t Toolbar_Pos = 0;
    std::int32_t Toolbar_Visible = 5;
    std::int32_t Toolbar_Type = 1;
    std::int32_t Thumbnail_Pos = 0;
    std::int32_t Thumbnail_Visible = 5;
    std::int32_t Tumbnail_mode = 0;
};

class HALVEX_EXPORT CMonitorSettingArray {
public:
    int GetSize() const { return static_cast<int>(m_records.size()); }
    void RemoveAll() { m_records.clear(); }
    void Add(const _MONITOR_SETTING_VALUE& record) { m_records.push_back(record); }
    // Replaces the record there; an index outside the array is an invalid argument.
    void SetAt(int index, const _MONITOR_SETTING_VALUE& record) { At(index) = record; }
    _MONITOR_SETTING_VALUE& At(int index)
    {
        if (index < 0 || index >= GetSize())
            throw std::invalid_argument("monitor setting index");
        return m_records[static_cast<size_t>(index)];
    }
    const _MONITOR_SETTING_VALUE& At(int index) const { return const_cast<CMonitorSettingArray*>(this)->At(index); }
    bool Has(int index) const { return index >= 0 && index < GetSize(); }

private:
    std::vector<_MONITOR_SETTING_VALUE> m_records;
};
