/*
 * Creates, empties and frees the toolkit's objects, which callers know only by number while the
 * registry holds the DCMTK containers behind them. Each call runs inside `guarded`, checks that
 * the library is initialized, takes the registry lock and keeps it until it returns. Emptying has
 * a fixed order: the registry forgets the contents, the container is cleared, then the walk
 * positions kept in the entry are reset. The entry and its id outlive this, so an emptied object
 * can be filled again.
 */
#include "dicomkit/McObjects.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/Registry.h"

#include <cstring>

using dicomkit::ObjectEntry;
using dicomkit::ObjectKind;
using dicomkit::Registry;
using dicomkit::initialized;

namespace {

// Accepts null and then does nothing. The registry must forget each element before clear() deletes
// it; otherwise it could keep pointers to freed memory. The loop relies on forget() leaving the
// element in place, since the next step starts from it.
void emptyContainer(DcmItem* container)
{
    if (!container)
        return;
    for (DcmObject* o = container->nextInContainer(nullptr); o; o = container->nextInContainer(o))
        Registry::instance().forget(o);
    container->clear();
}

// Walk positions refer to contents that are gone. Were childCursor left at 3 and two new children
// added, MC_SR_Get_Next_Child would find 3 >= 2 and report no more values; from 0 it starts at the
// first.
void resetCursors(ObjectEntry& entry)
{
    entry.cursors.clear();
    entry.walkStarted = false;
    entry.childCursor = 0;
}

// The shared path of the three free calls. `kind` goes to the registry along with the id, so the
// registry can tell an item's id passed to MC_Free_Message from a message's.
MC_STATUS freeObject(int* id, ObjectKind kind)
{
    if (!initialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    if (!id)
        return MC_NULL_POINTER_PARM;
    auto lock = Registry::lock();
    const MC_STATUS status = Registry::instance().free(*id, kind);
    // The caller's id is cleared only on success; after a failure it still holds the number that
    // was refused.
    if (status == MC_NORMAL_COMPLETION)
        *id = 0;
    return status;
}

} // namespace

// The new data set passes to the registry through a unique_ptr, so the caller owns just the number
// and gives it back with MC_Free_Message.
MC_STATUS MC_Open_Empty_Message(int* messageId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!messageId)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        *messageId = Registry::instance().addMessage(std::make_unique<DcmDataset>());
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Free_Message(int* messageId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return freeObject(messageId, ObjectKind::Message);
    });
}

MC_STATUS MC_Empty_Message(int messageId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        auto lock = Registry::lock();
        ObjectEntry* entry = Registry::instance().find(messageId);
        // find() accepts an id of whatever kind, so the kind is tested here: the id of a file or
        // item gives MC_INVALID_MESSAGE_ID and that object is left alone.
        if (!entry || entry->kind != ObjectKind::Message)
            return MC_INVALID_MESSAGE_ID;
        emptyContainer(entry->data);
        resetCursors(*entry);
        return MC_NORMAL_COMPLETION;
    });
}

// A null name counts as an empty one. The item starts without a parent, owned by the registry.
MC_STATUS MC_Open_Item(int* itemId, const char* itemName)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!itemId)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        *itemId = Registry::instance().addItem(std::make_unique<DcmItem>(), itemName ? itemName : "");
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Free_Item(int* itemId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return freeObject(itemId, ObjectKind::Item);
    });
}

// Works on the item's own contents; the item stays where it is, also inside a sequence.
MC_STATUS MC_Empty_Item(int itemId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupItem(itemId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        emptyContainer(entry->data);
        resetCursors(*entry);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Item_Name(int itemId, int bufferSize, char* buffer)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        if (!buffer)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupItem(itemId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // The size is tested for zero and below first, because a negative one cast to size_t would
        // become huge and pass. The name needs room for its terminator: a name of 3 characters
        // fails with a bufferSize of 3 and fits in 4. On failure the buffer is untouched.
        if (bufferSize <= 0 || entry->itemName.size() >= static_cast<size_t>(bufferSize))
            return MC_BUFFER_TOO_SMALL;
        std::memcpy(buffer, entry->itemName.c_str(), entry->itemName.size() + 1);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Free_File(int* fileId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        return freeObject(fileId, ObjectKind::File);
    });
}

MC_STATUS MC_Empty_File(int fileId)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupFile(fileId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // A file has two containers, and both must be emptied before the shared cursors are reset.
        emptyContainer(entry->meta);
        emptyContainer(entry->data);
        resetCursors(*entry);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Rehome_Objects(const int* ids, int count)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        // A null list is accepted when the count is zero or negative, as there is then nothing to
        // read from it.
        if (ids == nullptr && count > 0)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        // A negative count becomes 0; cast directly, -1 would turn into the largest size_t.
        Registry::instance().rehome(ids, count > 0 ? static_cast<size_t>(count) : 0);
        return MC_NORMAL_COMPLETION;
    });
}

// Hands the id to the registry without looking it up first; the registry's status is the result.
MC_STATUS MC_Compact_When_Idle(int id)
{
    return dicomkit::guarded([&]() -> MC_STATUS {
        if (!initialized())
            return MC_LIBRARY_NOT_INITIALIZED;
        auto lock = Registry::lock();
        return Registry::instance().compactWhenIdle(id);
    });
}
