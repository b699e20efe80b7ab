// The number of the value read last, per attribute of an object, for the next-value reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace dicomkit {

// A flat list in tag order: an object's reads touch a few dozen attributes, and a header kept
// for each image of a large series paid more for a hash map's nodes and buckets than for its
// own values. Every read looks its cursor up, so the list is bisected rather than walked.
class ValueCursors {
public:
    // The cursor of the tag, made 0 when it has none yet.
    uint32_t& operator[](uint32_t tag)
    {
        const auto at = position(tag);
        if (at != m_entries.end() && at->first == tag)
            return at->second;
        return m_entries.emplace(at, tag, 0u)->second;
    }
    // The cursor of the tag; null when none was set.
    const uint32_t* find(uint32_t tag) const
    {
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), tag, before);
        return at != m_entries.end() && at->first == tag ? &at->second : nullptr;
    }
    void erase(uint32_t tag)
    {
        const auto at = position(tag);
        if (at != m_entries.end() && at->first == tag)
            m_entries.erase(at);
    }
    void clear()
    {
        m_entries.clear();
        m_entries.shrink_to_fit();
    }

private:
    using Entry = std::pair<uint32_t, uint32_t>;
    static bool before(const Entry& entry, uint32_t tag) { return entry.first < tag; }
    std::vector<Entry>::iterator position(uint32_t tag)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), tag, before);
    }
    std::vector<Entry> m_entries;
};

} // namespace dicomkit
