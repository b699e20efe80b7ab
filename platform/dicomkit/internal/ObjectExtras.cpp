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
        ObjectEntry* entry = Registry::instance().find(it->first);
        if (entry == nullptr || dataOwner(*entry) != it->second.owner)
            it = extras.erase(it);
        else
            ++it;
    }
    limit = std::max<size_t>(64, extras.size() * 2);
}

} // namespace

ObjectExtras& extrasFor(const ObjectEntry& entry)
{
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

} // namespace dicomkit
