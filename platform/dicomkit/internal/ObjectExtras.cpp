/*
 * Keeps side state for registry objects in one table by object id, with the address of the data it
 * belongs to as the test of whether it still applies. extrasFor() starts afresh when that address
 * differs, while rebindExtras() moves it so that the state outlives a new parse.
 */
#include "dicomkit/internal/ObjectExtras.h"

#include "dicomkit/internal/DirIndex.h"

#include <unordered_map>

namespace dicomkit {

namespace {

std::unordered_map<int, ObjectExtras>& table()
{
    static std::unordered_map<int, ObjectExtras> extras;
    return extras;
}

const DcmObject* dataOwner(const ObjectEntry& entry)
{
    return entry.owner ? entry.owner.get() : static_cast<const DcmObject*>(entry.data);
}

// Ids are never reused, so extras of freed objects are only dropped now and then.
void sweep()
{
    static size_t limit = 64;
    auto& extras = table();
    if (extras.size() < limit)
        return;
    for (auto it = extras.begin(); it != extras.end();) {
        // Peeking: an object held encoded keeps its extras and is not parsed for this.
        const ObjectEntry* entry = Registry::instance().peek(it->first);
        if (entry == nullptr || (!entry->encoded && dataOwner(*entry) != it->second.owner))
            it = extras.erase(it);
        else
            ++it;
    }
    // Doubling spreads the cost of sweeping: with 100 entries left, the next sweep waits for 200.
    limit = std::max<size_t>(64, extras.size() * 2);
}

} // namespace

ObjectExtras& extrasFor(const ObjectEntry& entry)
{
    // Done before the reference is taken, because a sweep may erase entries.
    sweep();
    ObjectExtras& extras = table()[entry.id];
    if (extras.owner != dataOwner(entry)) {
        extras = ObjectExtras();
        extras.owner = dataOwner(entry);
    }
    return extras;
}

void dropExtras(const ObjectEntry& entry)
{
    table().erase(entry.id);
}

bool extrasPointInto(const ObjectEntry& entry)
{
    const auto it = table().find(entry.id);
    return it != table().end() && it->second.owner == dataOwner(entry) && it->second.dir;
}

void rehomeExtras(const int* ids, size_t count)
{
    auto& extras = table();
    std::vector<std::unordered_map<int, ObjectExtras>::node_type> old;
    old.reserve(count);
    // The old nodes wait in the vector until all new ones exist; freed at once, their memory could
    // be handed straight to the next new node.
    for (size_t i = 0; i < count; ++i) {
        if (!extras.count(ids[i]))
            continue;
        old.push_back(extras.extract(ids[i]));
        extras.emplace(ids[i], std::move(old.back().mapped()));
    }
}

void rebindExtras(const ObjectEntry& entry, const DcmObject* tree)
{
    const auto it = table().find(entry.id);
    if (it != table().end())
        it->second.owner = tree;
}

} // namespace dicomkit
