/*
 * Presents a message's data set as a tree of structured report content without building a second
 * one. The root is the data set itself, and the children of a node are the items of its Content
 * Sequence (0040,A730), so changes made here are changes to the message. Callers get an item id
 * for the root and go down from there with the first and next child calls, whose position is kept
 * in the parent's registry entry. Each call looks up its id and does its work under one registry
 * lock.
 */
#include "dicomkit/McSR.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/ValueCalls.h"
#include "dicomkit/internal/ListWalk.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <cstring>

using namespace dicomkit;

namespace {

// Tags are packed as group << 16 | element, so 0x0040A730 stands for (0040,A730).
constexpr uint32_t kContentSequence = 0x0040A730;
constexpr uint32_t kValueType = 0x0040A040;

// Runs `fn` on the entry with the lock held throughout, so the reference must not be kept after
// `fn` returns. `item` selects the look-up and with it the error an unknown id gives. When the
// look-up fails, `fn` is not run.
template <typename Fn>
MC_STATUS onObject(int id, bool item, Fn&& fn)
{
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    const MC_STATUS status = item ? Registry::instance().lookupItem(id, entry)
                                  : Registry::instance().lookupMessage(id, entry);
    return status == MC_NORMAL_COMPLETION ? fn(*entry) : status;
}

DcmSequenceOfItems* contentOf(DcmItem* item)
{
    DcmElement* element = nullptr;
    // OFFalse keeps the search at the item's own level; a deep search could return the sequence of
    // a descendant. The type test guards the cast below against an element that has this tag but
    // is no sequence.
    if (item->findAndGetElement(DCM_ContentSequence, element, OFFalse).bad() || !element ||
        element->ident() != EVR_SQ)
        return nullptr;
    return static_cast<DcmSequenceOfItems*>(static_cast<DcmObject*>(element));
}

// Both type and tag must match, so an item of some other sequence does not pass for a child in the
// content tree.
bool isContentSequence(const DcmObject* object)
{
    const DcmTag& t = const_cast<DcmObject*>(object)->getTag();
    return object->ident() == EVR_SQ && (static_cast<uint32_t>(t.getGroup()) << 16 | t.getElement()) == kContentSequence;
}

// Traced with three children: the first call takes index 0 and sets the cursor to 1, the next two
// take 1 and 2, and the last of them sets isLast to 1. One more call finds 3 >= 3 and returns
// MC_NO_MORE_VALUES with the cursor and both outputs unchanged. A parent without content gives the
// same status at once.
MC_STATUS child(int parentId, bool first, int* childId, int* isLast)
{
    if (!childId || !isLast)
        return MC_NULL_POINTER_PARM;
    return onObject(parentId, true, [&](ObjectEntry& parent) {
        DcmSequenceOfItems* content = contentOf(parent.data);
        const unsigned long index = first ? 0 : parent.childCursor;
        if (!content || index >= content->card())
            return MC_NO_MORE_VALUES;
        parent.childCursor = index + 1;
        *childId = Registry::instance().itemIdFor(itemAt(*content, index));
        *isLast = index + 1 == content->card() ? 1 : 0;
        return MC_NORMAL_COMPLETION;
    });
}

} // namespace

// Sets a flag on the entry and nothing more: the data set is neither converted nor checked for
// report content.
MC_STATUS MC_Message_To_SR(int msgId)
{
    return guarded([&]() -> MC_STATUS {
        return onObject(msgId, false, [](ObjectEntry& entry) {
            entry.srOpen = true;
            return MC_NORMAL_COMPLETION;
        });
    });
}

// Clears the flag set by MC_Message_To_SR. The content and the srRoot mark stay.
MC_STATUS MC_SR_To_Message(int msgId)
{
    return guarded([&]() -> MC_STATUS {
        return onObject(msgId, false, [](ObjectEntry& entry) {
            entry.srOpen = false;
            return MC_NORMAL_COMPLETION;
        });
    });
}

// No item is inserted: the id returned stands for the data set. The srRoot mark lets
// MC_SR_Get_Root succeed while the data set is still empty.
MC_STATUS MC_SR_Add_Root(int msgId, int* rootItemId)
{
    return guarded([&]() -> MC_STATUS {
        if (!rootItemId)
            return MC_NULL_POINTER_PARM;
        return onObject(msgId, false, [&](ObjectEntry& entry) {
            entry.srRoot = true;
            *rootItemId = Registry::instance().itemIdFor(entry.data);
            return MC_NORMAL_COMPLETION;
        });
    });
}

MC_STATUS MC_SR_Get_Root(int msgId, int* rootItemId)
{
    return guarded([&]() -> MC_STATUS {
        if (!rootItemId)
            return MC_NULL_POINTER_PARM;
        return onObject(msgId, false, [&](ObjectEntry& entry) {
            // One sign is enough: the mark of MC_SR_Add_Root, a Value Type or a Content Sequence.
            // The last two let a message that was read, and never marked here, be walked.
            if (!entry.srRoot && !findElement(entry, kValueType) && !findElement(entry, kContentSequence))
                return MC_NOT_SR_CONTENT;
            *rootItemId = Registry::instance().itemIdFor(entry.data);
            return MC_NORMAL_COMPLETION;
        });
    });
}

MC_STATUS MC_SR_Add_Child(int parentItemId, int childItemId)
{
    return guarded([&]() -> MC_STATUS {
        return onObject(parentItemId, true, [&](ObjectEntry& parent) {
            DcmElement* element = nullptr;
            bool created = false;
            // `created` records whether this call added the sequence, which decides what a failure
            // below may undo.
            MC_STATUS status = findOrCreate(parent, kContentSequence, nullptr, element, &created);
            if (status != MC_NORMAL_COMPLETION)
                return status;
            status = writeItem(parent, element, childItemId, true);
            // A failed add must not leave behind an empty sequence that was not there before. A
            // sequence that already existed stays with its children. The status returned is still
            // that of writeItem.
            if (status != MC_NORMAL_COMPLETION && created)
                deleteElement(parent, element);
            return status;
        });
    });
}

MC_STATUS MC_SR_Get_First_Child(int parentItemId, int* childItemId, int* isLast)
{
    return guarded([&]() -> MC_STATUS {
        return child(parentItemId, true, childItemId, isLast);
    });
}

// Goes on from the parent's own cursor, so walking the children of one node does not disturb a
// walk over its siblings.
MC_STATUS MC_SR_Get_Next_Child(int parentItemId, int* childItemId, int* isLast)
{
    return guarded([&]() -> MC_STATUS {
        return child(parentItemId, false, childItemId, isLast);
    });
}

MC_STATUS MC_SR_Delete_Child(int itemId)
{
    return guarded([&]() -> MC_STATUS {
        return onObject(itemId, true, [&](ObjectEntry& entry) {
            DcmObject* parent = entry.data->getParent();
            // Rejects the root and stand-alone items as well as items of other sequences, so only
            // a child in a Content Sequence can be deleted here.
            if (!parent || !isContentSequence(parent))
                return MC_NOT_SR_CONTENT;
            DcmSequenceOfItems* content = static_cast<DcmSequenceOfItems*>(parent);
            // The pointer is copied out first because the entry may not survive forget(), and it
            // is not used after that.
            DcmItem* item = entry.data;
            Registry::instance().forget(item);
            // remove() only detaches the item and returns it, which makes the delete necessary.
            // The registry has to forget it beforehand, while it still exists.
            delete content->remove(item);
            return MC_NORMAL_COMPLETION;
        });
    });
}

// Builds the position from the item upwards, putting each step in front. For the second child of
// the root's first child the text grows from ".2" to ".1.2" and ends as "1.1.2"; the root alone is
// "1".
MC_STATUS MC_SR_Get_Location(int itemId, int bufferSize, char* buffer)
{
    return guarded([&]() -> MC_STATUS {
        if (!buffer)
            return MC_NULL_POINTER_PARM;
        return onObject(itemId, true, [&](ObjectEntry& entry) {
            std::string location;
            DcmItem* item = entry.data;
            for (;;) {
                // The climb stops at a data set without asking for its parent, because DCMTK may
                // hold a data set inside a larger file object.
                DcmObject* parent = item->ident() == EVR_dataset ? nullptr : item->getParent();
                if (!parent) {
                    // Only the data set of a message is a root; a stand-alone item is in no tree.
                    if (item->ident() != EVR_dataset)
                        return MC_NOT_SR_CONTENT;
                    location = "1" + location;
                    break;
                }
                if (!isContentSequence(parent))
                    return MC_NOT_SR_CONTENT;
                DcmSequenceOfItems* content = static_cast<DcmSequenceOfItems*>(parent);
                unsigned long index = 0;
                // Counts the siblings ahead of the item; positions are written from 1, so the
                // count is raised by one below.
                for (DcmObject* sibling = content->nextInContainer(nullptr); sibling != nullptr && sibling != item;
                     sibling = content->nextInContainer(sibling))
                    ++index;
                location = "." + std::to_string(index + 1) + location;
                DcmObject* owner = content->getParent();
                if (!owner)
                    return MC_NOT_SR_CONTENT;
                // The owner of a sequence is an item or a data set, and DCMTK derives the latter
                // from DcmItem, so the cast holds for both.
                item = static_cast<DcmItem*>(owner);
            }
            // "1.1.2" has 5 characters and needs a bufferSize of at least 6 for the terminator.
            // Nothing is written when it does not fit.
            if (bufferSize <= 0 || location.size() >= static_cast<size_t>(bufferSize))
                return MC_BUFFER_TOO_SMALL;
            std::memcpy(buffer, location.c_str(), location.size() + 1);
            return MC_NORMAL_COMPLETION;
        });
    });
}
