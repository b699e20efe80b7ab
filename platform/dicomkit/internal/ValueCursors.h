// The number of the value read last, per attribute of an object, for the next-value reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace dicomkit {

// A flat list: an object's reads touch a few dozen attributes, and a header kept for each image
// of a large series paid more for a hash map's nodes and buckets than for its own values.
class ValueCursors {
public:
    // The cursor of the tag, made 0 when it has none yet.
    uint32_t& operator[](uint32_t tag)
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [tag](const Entry& entry) { return entry.first == tag; });
        if (found != m_entries.end())
            return found->second;
        return m_entries.emplace_back(tag, 0u).second;
    }
    // The cursor of the tag; null when none was set.
    const uint32_t* find(uint32_t tag) const
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [tag](const Entry& entry) { return entry.first == tag; });
        return found != m_entries.end() ? &found->second : nullptr;
    }
    void erase(uint32_t tag)
    {
        std::erase_if(m_entries, [tag](const Entry& entry) { return entry.first == tag; });
    }
    void clear()
    {
        m_entries.clear();
        m_entries.shrink_to_fit();
    }

private:
    using Entry = std::pair<uint32_t, uint32_t>;
    std::vector<Entry> m_entries;
};

} // namespace dicomkit
