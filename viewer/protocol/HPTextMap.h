// A map from a number to a text that hands its pairs out in the order of the class library's
// hash map of 17 buckets: buckets by ascending key / 16 modulo 17, the newest pair of a bucket
// first. The editor's lists show the server's entries in that order.
#pragma once

#include "base/CString.h"
#include "base/StringList.h"
#include "viewer/module/HalvexExport.h"

#include <utility>
#include <vector>

class HALVEX_EXPORT CVHPTextMap {
public:
    // Replaces the text of a key already held, keeping its place.
    void Set(int key, const CString& text);
    void RemoveAll() { m_pairs.clear(); }
    int GetCount() const { return static_cast<int>(m_pairs.size()); }
    // The text of a key; empty when the key is not held.
    CString Lookup(int key) const;
    // Starting from a null position: the next pair, 1 while a further one follows, 0 with
    // the last (or, the map empty, with nothing given).
    int GetNext(POSITION& position, int* key, CString* text) const;
    // The same walk by the pair's place (0 first).
    int GetAt(int place, int* key, CString* text) const;

private:
    // The pairs in the order they are handed out.
    std::vector<std::pair<int, CString>> Ordered() const;

    // In the order they were added.
    std::vector<std::pair<int, CString>> m_pairs;
};
