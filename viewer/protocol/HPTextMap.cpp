/*
 * Keeps number-to-text pairs in a vector in insertion order and works out the bucket order afresh
 * on each walk. GetNext advances through GetAt, which sorts a copy through Ordered, so a Set
 * between two steps can shift the places still to come.
 */
#include "viewer/protocol/HPTextMap.h"

#include <algorithm>
#include <cstdint>

namespace hptextmap {

constexpr unsigned kBuckets = 17;

// Key 40 gives 40 / 16 = 2; key 272 gives 17, which wraps to bucket 0. The cast keeps a negative
// key from giving a negative bucket.
unsigned BucketOf(int key) { return (static_cast<unsigned>(key) >> 4) % kBuckets; }

} // namespace hptextmap

void CVHPTextMap::Set(int key, const CString& text)
{
    for (auto& pair : m_pairs)
        if (pair.first == key) {
            pair.second = text;
            return;
        }
    m_pairs.emplace_back(key, text);
}

CString CVHPTextMap::Lookup(int key) const
{
    for (const auto& pair : m_pairs)
        if (pair.first == key)
            return pair.second;
    return CString();
}

std::vector<std::pair<int, CString>> CVHPTextMap::Ordered() const
{
    // Reversed first, so that the stable sort leaves the newest pair ahead within its bucket.
    std::vector<std::pair<int, CString>> ordered(m_pairs.rbegin(), m_pairs.rend());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return hptextmap::BucketOf(a.first) < hptextmap::BucketOf(b.first);
    });
    return ordered;
}

int CVHPTextMap::GetAt(int place, int* key, CString* text) const
{
    if (place < 0 || place >= GetCount()) {
        if (text != nullptr)
            text->Empty();
        return 0;
    }
    const std::pair<int, CString> pair = Ordered()[static_cast<size_t>(place)];
    if (key != nullptr)
        *key = pair.first;
    if (text != nullptr)
        *text = pair.second;
    return place + 1 < GetCount() ? 1 : 0;
}

int CVHPTextMap::GetNext(POSITION& position, int* key, CString* text) const
{
    // The position carries the place of the next pair, plus one so that the start is null.
    const auto place = static_cast<int>(reinterpret_cast<std::intptr_t>(position));
    const int more = GetAt(place, key, text);
    // Null after the last pair, so a further call starts over.
    position = more != 0 ? reinterpret_cast<POSITION>(static_cast<std::intptr_t>(place + 1)) : nullptr;
    return more;
}
