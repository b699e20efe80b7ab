/*
 * Maps integer ids to DICOM objects and keeps each marked one either as a parsed DCMTK tree or as
 * encoded bytes. The lookups go through one path that parses an encoded object back before its
 * entry is handed out and moves a marked one to the front of the recent list; settling later
 * encodes those that fall off its end. Two side tables are keyed by addresses inside the trees,
 * items to ids and elements without a value, so they must be emptied of a tree's addresses before
 * that tree is freed and filled again after it is rebuilt.
 */
#include "dicomkit/internal/Registry.h"

#include "dicomkit/McReadingScope.h"
#include "dicomkit/internal/EncodedObject.h"
#include "dicomkit/internal/ObjectExtras.h"
#include "dicomkit/internal/ValueAccess.h"

#include <dcmtk/dcmdata/dcsequen.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace dicomkit {

// Defined here, where EncodedObject is a complete type: the header only declares it, and a
// unique_ptr needs the full type to delete what it holds.
ObjectEntry::ObjectEntry() = default;
ObjectEntry::~ObjectEntry() = default;
ObjectEntry& ObjectEntry::operator=(ObjectEntry&& other) noexcept = default;

namespace {

// The member with a buffer of its own made on this thread; the old buffer stays with the old
// entry until it is freed.
template <typename Member>
void renew(Member& fresh, Member& old)
{
    // The copy allocates on the calling thread. The original buffer then goes back into the old
    // entry and the copy takes its place, so nothing is freed between two allocations.
    Member copy(fresh);
    old = std::move(fresh);
    fresh = std::move(copy);
}

} // namespace

Registry& Registry::instance()
{
    // Never destroyed: objects of other libraries may still free their ids while the
    // process ends, after function-local statics are gone.
    static Registry* registry = new Registry;
    return *registry;
}

int Registry::add(ObjectKind kind, std::unique_ptr<DcmObject> owner, DcmItem* data, DcmMetaInfo* meta)
{
    // Ids grow and are never handed out twice; on wrap-around skip the ids still in use.
    do {
        // With ids 1 and 2 in use and the counter at 1, the loop steps to 2, then to 3, and stops
        // there because 3 is free.
        if (m_nextId <= 0)
            m_nextId = 1;
    } while (m_entries.count(m_nextId) && ++m_nextId);
    auto entry = std::make_unique<ObjectEntry>();
    entry->id = m_nextId++;
    entry->kind = kind;
    entry->owner = std::move(owner);
    entry->data = data;
    entry->meta = meta;
    const int id = entry->id;
    // Only items are found by address. A message's data set gets into this table only if it is
    // itself registered as an item.
    if (kind == ObjectKind::Item)
        m_itemIds[data] = id;
    m_entries.emplace(id, std::move(entry));
    return id;
}

int Registry::addMessage(std::unique_ptr<DcmDataset> dataset)
{
    DcmItem* data = dataset.get();
    return add(ObjectKind::Message, std::move(dataset), data);
}

int Registry::addFile(std::unique_ptr<DcmFileFormat> file)
{
    DcmItem* data = file->getDataset();
    DcmMetaInfo* meta = file->getMetaInfo();
    return add(ObjectKind::File, std::move(file), data, meta);
}

// The item stands alone: its entry owns it, so freeing the id also frees the data, unlike an id
// made by itemIdFor.
int Registry::addItem(std::unique_ptr<DcmItem> item, const std::string& itemName)
{
    DcmItem* data = item.get();
    const int id = add(ObjectKind::Item, std::move(item), data);
    m_entries[id]->itemName = itemName;
    return id;
}

ObjectEntry* Registry::peek(int id)
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.get();
}

ObjectEntry* Registry::find(int id)
{
    ObjectEntry* entry = nullptr;
    return reach(id, entry) == MC_NORMAL_COMPLETION ? entry : nullptr;
}

// Common path of all lookups. The entry pointer stays good while a restore changes the tables,
// because entries live behind unique_ptrs and do not move when the map grows.
MC_STATUS Registry::reach(int id, ObjectEntry*& entry)
{
    ReadingScope::reached(id);
    entry = peek(id);
    if (!entry)
        return MC_INVALID_MESSAGE_ID;
    // An item inside an encoded object has no data of its own until that object is parsed, so the
    // object is what gets restored. Any other entry, an item of a parsed tree included, is its own
    // root.
    ObjectEntry* root = entry->encodedIn ? peek(entry->encodedIn) : entry;
    if (root && root->encoded && !restore(*root)) {
        entry = nullptr;
        return MC_SYSTEM_ERROR;
    }
    // Using an item whose object had to be parsed back counts as use of that object. This also
    // puts the object on the recent list again, which it had left before it was encoded.
    if (root && root->compactWhenIdle)
        touch(*root);
    return MC_NORMAL_COMPLETION;
}

// Three outcomes: the part holds the tag and gives its element; the file lacks the tag, so true
// with a null element; or the file has it but the part does not, so false, and the whole must be
// parsed to answer.
bool Registry::answeredByPart(int id, uint32_t tag, DcmElement*& element)
{
    ObjectEntry* entry = peek(id);
    if (entry == nullptr || !entry->light || !entry->encoded)
        return false;
    const PartialRead& part = *entry->light;
    DcmItem* container =
        (tag >> 16) == 0x0002 ? static_cast<DcmItem*>(part.tree->getMetaInfo()) : part.tree->getDataset();
    element = findElementIn(container, tag);
    // The binary search relies on the tag list being ascending. It runs only when the part has no
    // such element, to tell "absent from the file" from "not parsed yet".
    if (element == nullptr && std::binary_search(part.tags.begin(), part.tags.end(), tag))
        return false;
    ReadingScope::reached(id);
    return true;
}

MC_STATUS Registry::lookup(int id, ObjectEntry*& entry)
{
    return reach(id, entry);
}

// This and the next two lookups differ in the kinds they accept and the status for a wrong one. A
// failed restore is passed on unchanged, so an object that could not be parsed is not reported as
// an unknown id.
MC_STATUS Registry::lookupItem(int id, ObjectEntry*& entry)
{
    const MC_STATUS status = reach(id, entry);
    if (status == MC_SYSTEM_ERROR)
        return status;
    if (!entry || entry->kind != ObjectKind::Item) {
        entry = nullptr;
        return MC_INVALID_ITEM_ID;
    }
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Registry::lookupMessage(int id, ObjectEntry*& entry)
{
    const MC_STATUS status = reach(id, entry);
    if (status == MC_SYSTEM_ERROR)
        return status;
    if (!entry || entry->kind == ObjectKind::Item) {
        entry = nullptr;
        return MC_INVALID_MESSAGE_ID;
    }
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Registry::lookupFile(int id, ObjectEntry*& entry)
{
    const MC_STATUS status = reach(id, entry);
    if (status == MC_SYSTEM_ERROR)
        return status;
    if (!entry || entry->kind != ObjectKind::File) {
        entry = nullptr;
        return MC_INVALID_FILE_ID;
    }
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Registry::compactWhenIdle(int id)
{
    // A file read in part is held encoded already: its part read goes now, and its bytes are
    // packed as it leaves the objects used last, as a parsed one is encoded then.
    if (ObjectEntry* part = peek(id); part != nullptr && part->light && part->encoded) {
        // Without its part the file no longer answers reads by answeredByPart, so the next lookup
        // parses the whole from the bytes.
        retire(std::move(part->light), nullptr);
        part->compactWhenIdle = true;
        touch(*part);
        return MC_NORMAL_COMPLETION;
    }
    ObjectEntry* entry = nullptr;
    const MC_STATUS status = lookupMessage(id, entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    entry->compactWhenIdle = true;
    touch(*entry);
    return MC_NORMAL_COMPLETION;
}

// Moving an entry already listed relinks its node: nothing is allocated and the iterator kept in
// the entry stays valid.
void Registry::touch(ObjectEntry& entry)
{
    if (entry.inRecent) {
        m_recent.splice(m_recent.begin(), m_recent, entry.recent);
        return;
    }
    m_recent.push_front(entry.id);
    entry.recent = m_recent.begin();
    entry.inRecent = true;
}

void Registry::leaveRecent(ObjectEntry& entry)
{
    if (!entry.inRecent)
        return;
    m_recent.erase(entry.recent);
    entry.inRecent = false;
}

// Encodes from the least recently used end until the list fits. With a limit of 48 and 50 marked
// objects listed, the two used longest ago go. While a call that let the lock go still uses its
// trees, nothing is encoded, since that would free them under it.
void Registry::settle() noexcept
{
    while (m_holding == 0 && m_recent.size() > m_recentLimit) {
        ObjectEntry* entry = peek(m_recent.back());
        if (!entry) {
            m_recent.pop_back();
            continue;
        }
        // Taken off the list before the attempt, so the loop shrinks the list on each turn even if
        // encoding fails. An object that stays parsed is tried again only after another lookup
        // lists it.
        leaveRecent(*entry);
        try {
            compact(*entry);
        } catch (...) {
            // Out of memory while encoding: the object simply stays parsed.
        }
    }
}

void Registry::compact(ObjectEntry& entry)
{
    // A file that was read in part has bytes but no tree, so it is only packed. The new form is
    // complete before it replaces the old one.
    if (!entry.owner && entry.encoded && entry.encoded->loose()) {
        std::unique_ptr<EncodedObject> packed = entry.encoded->packed(m_packer);
        retire(nullptr, std::exchange(entry.encoded, std::move(packed)));
        return;
    }
    // A DICOMDIR's index points into its records.
    if (!entry.owner || entry.encoded || extrasPointInto(entry))
        return;
    std::unique_ptr<EncodedObject> encoded = EncodedObject::encode(*entry.data, entry.meta, m_packer);
    if (!encoded)
        return;
    // What points into the tree is found first and let go after: running out of memory while
    // finding it changes nothing.
    std::vector<const DcmElement*> marked;
    std::vector<const DcmItem*> items;
    // Records the path of each marked element and each item with an id. Addresses die with the
    // tree, while the same path leads to the matching object in a tree decoded later.
    EncodedObject::visit(*entry.data, entry.meta, [&](DcmObject& object, const TreePath& path) {
        if (object.isLeaf() || object.ident() == EVR_SQ) {
            const auto* element = static_cast<const DcmElement*>(&object);
            if (!m_noValue.empty() && m_noValue.count(element)) {
                encoded->marks.push_back({0, path});
                marked.push_back(element);
            }
        } else if (const auto it = m_itemIds.find(static_cast<const DcmItem*>(&object)); it != m_itemIds.end()) {
            encoded->items.push_back({it->second, path});
            items.push_back(it->first);
        }
    });
    // From here on the steps only erase, assign and free, so the change cannot stop half way for
    // lack of memory.
    for (const DcmElement* element : marked)
        m_noValue.erase(element);
    // The address must leave the table, since a later item could be allocated at the same place
    // and would be taken for this one. The id stays valid and now leads to the enclosing object.
    for (const DcmItem* item : items) {
        const auto it = m_itemIds.find(item);
        ObjectEntry* itemEntry = peek(it->second);
        itemEntry->data = nullptr;
        itemEntry->encodedIn = entry.id;
        m_itemIds.erase(it);
    }
    entry.encoded = std::move(encoded);
    entry.data = nullptr;
    entry.meta = nullptr;
    entry.owner.reset();
}

// The reverse of compact: decodes the bytes, then follows the recorded paths to attach marks and
// item ids to the new tree. The entry takes the tree over only after that has succeeded, so on
// failure it still holds its bytes and can be tried again.
bool Registry::restore(ObjectEntry& entry) noexcept
{
    std::unique_ptr<DcmObject> owner;
    DcmItem* data = nullptr;
    DcmMetaInfo* meta = nullptr;
    std::vector<const DcmElement*> marked;
    try {
        if (!entry.encoded->decode(owner, data, meta))
            return false; // the bytes are kept: nothing is lost
        // Reserved up front and filled before each insert, so the list covers every mark the
        // handler below may have to take back.
        marked.reserve(entry.encoded->marks.size());
        for (const TreeRef& ref : entry.encoded->marks)
            if (DcmObject* element = EncodedObject::at(data, meta, ref.path)) {
                marked.push_back(static_cast<const DcmElement*>(element));
                m_noValue.insert(marked.back());
            }
        for (const TreeRef& ref : entry.encoded->items) {
            ObjectEntry* item = peek(ref.id);
            if (!item)
                continue; // freed meanwhile
            auto* found = static_cast<DcmItem*>(EncodedObject::at(data, meta, ref.path));
            if (!found) {
                m_entries.erase(ref.id); // cannot happen: the tree is the one encoded
                continue;
            }
            m_itemIds[found] = ref.id;
            item->data = found;
            item->encodedIn = 0;
        }
    } catch (...) {
        // Out of memory part way: nothing may point into the tree that is dropped.
        for (const DcmElement* element : marked)
            m_noValue.erase(element);
        // A zero encodedIn tells the items already attached to the new tree from those not reached
        // yet; only the former are turned back.
        for (const TreeRef& ref : entry.encoded->items)
            if (ObjectEntry* item = peek(ref.id); item && item->encodedIn == 0) {
                m_itemIds.erase(item->data);
                item->data = nullptr;
                item->encodedIn = entry.id;
            }
        return false;
    }
    // Done while the entry is still in its encoded state, before it takes over the new tree.
    rebindExtras(entry, owner.get());
    entry.owner = std::move(owner);
    entry.data = data;
    entry.meta = meta;
    entry.encoded.reset();
    entry.light.reset();
    return true;
}

void Registry::retire(std::unique_ptr<PartialRead> part, std::unique_ptr<EncodedObject> bytes)
{
    if (part)
        m_retiredParts.push_back(std::move(part));
    if (bytes)
        m_retiredBytes.push_back(std::move(bytes));
    // Parts and bytes count together: 20 parts and 11 byte blocks wait, and one more of either
    // sends all 32 off.
    if (m_retiredParts.size() + m_retiredBytes.size() < kRetireBatch)
        return;
    std::vector<std::unique_ptr<PartialRead>> parts = std::move(m_retiredParts);
    std::vector<std::unique_ptr<EncodedObject>> olds = std::move(m_retiredBytes);
    m_retiredParts.clear();
    m_retiredBytes.clear();
    try {
        // Joined at once, so the references to the two local vectors stay valid and nothing is
        // freed alongside the caller's work.
        std::thread([&parts, &olds] {
            parts.clear();
            olds.clear();
        }).join();
    } catch (const std::system_error&) {
        // Freed here, as they go out of scope.
    }
}

// A file read in part counts through its light tree although its whole is still encoded. Items are
// left out, even those that own their data.
size_t Registry::parsedTrees() const
{
    size_t trees = 0;
    for (const auto& [id, entry] : m_entries)
        if ((entry->owner || entry->light) && entry->kind != ObjectKind::Item)
            ++trees;
    return trees;
}

size_t Registry::encodedHeldBytes() const
{
    size_t bytes = 0;
    for (const auto& [id, entry] : m_entries)
        if (entry->encoded)
            bytes += entry->encoded->heldBytes();
    return bytes;
}

int Registry::itemIdFor(DcmItem* item)
{
    const auto it = m_itemIds.find(item);
    if (it != m_itemIds.end())
        return it->second;
    // Registered without an owner: the sequence or data set keeps the memory, and freeing the id
    // leaves the item in place.
    return add(ObjectKind::Item, nullptr, item);
}

int Registry::existingItemId(const DcmItem* item) const
{
    const auto it = m_itemIds.find(item);
    return it == m_itemIds.end() ? 0 : it->second;
}

void Registry::forgetItem(const DcmItem* item)
{
    const auto it = m_itemIds.find(item);
    if (it == m_itemIds.end())
        return;
    // The entry goes first because the iterator supplies its id. If the entry still owned the
    // item, this would destroy it, which is why free moves the owner out before it forgets the
    // tree.
    m_entries.erase(it->second);
    m_itemIds.erase(it);
}

void Registry::forget(DcmObject* subtree)
{
    if (!subtree || (m_itemIds.empty() && m_noValue.empty()))
        return;
    if (subtree->isLeaf()) {
        m_noValue.erase(static_cast<const DcmElement*>(subtree));
        return;
    }
    // Without marks only items carry entries: plain elements need not be visited.
    const bool marks = !m_noValue.empty();
    // An explicit list of objects to visit instead of recursion, so deep nesting costs heap and
    // not call stack.
    std::vector<DcmObject*> pending{subtree};
    while (!pending.empty()) {
        DcmObject* object = pending.back();
        pending.pop_back();
        const DcmEVR vr = object->ident();
        if (vr == EVR_item || vr == EVR_dataset || vr == EVR_metainfo || vr == EVR_dirRecord) {
            DcmItem* item = static_cast<DcmItem*>(object);
            forgetItem(item);
            for (DcmObject* child = item->nextInContainer(nullptr); child; child = item->nextInContainer(child))
                if (marks || !child->isLeaf())
                    pending.push_back(child);
        } else if (vr == EVR_SQ || vr == EVR_fileFormat) {
            if (vr == EVR_SQ)
                m_noValue.erase(static_cast<const DcmElement*>(object));
            // One walk: getItem(i) seeks from the first item, which made freeing a DICOMDIR of
            // thousands of records quadratic in them.
            DcmSequenceOfItems* sequence = static_cast<DcmSequenceOfItems*>(object);
            for (DcmObject* item = sequence->nextInContainer(nullptr); item; item = sequence->nextInContainer(item))
                pending.push_back(item);
        } else if (object->isLeaf()) {
            m_noValue.erase(static_cast<const DcmElement*>(object));
        }
    }
}

// The kind must match exactly: a file's id passed as a message is refused, although lookupMessage
// accepts files.
MC_STATUS Registry::free(int id, ObjectKind kind)
{
    ObjectEntry* entry = peek(id); // an encoded object is dropped as it is
    if (!entry || entry->kind != kind) {
        switch (kind) {
        case ObjectKind::Message:
            return MC_INVALID_MESSAGE_ID;
        case ObjectKind::File:
            return MC_INVALID_FILE_ID;
        case ObjectKind::Item:
            return MC_INVALID_ITEM_ID;
        }
    }
    if (kind == ObjectKind::Item) {
        if (!entry->owner) {
            // Belongs to a sequence or is another object's data set: the data stays.
            m_itemIds.erase(entry->data);
            m_entries.erase(id);
            return MC_NORMAL_COMPLETION;
        }
    }
    leaveRecent(*entry);
    // Items with ids inside an encoded object have no address to be found by, so their entries are
    // dropped through the recorded ids. Ids already freed are simply not found.
    if (entry->encoded)
        for (const TreeRef& ref : entry->encoded->items)
            m_entries.erase(ref.id);
    // Forgetting the subtree drops the item's own entry too: take what is needed first.
    std::unique_ptr<DcmObject> owner = std::move(entry->owner);
    const DcmItem* data = entry->data;
    forget(owner.get());
    // For an item, forget may already have removed both records, and these erases then do nothing.
    // The tree itself is freed when `owner` goes out of scope, after the tables have let go of its
    // addresses.
    m_itemIds.erase(data);
    m_entries.erase(id);
    return MC_NORMAL_COMPLETION;
}

// The id counter is not reset, so numbering goes on from where it was and an id from before the
// release does not at once name a new object.
void Registry::clear()
{
    m_retiredParts.clear();
    m_retiredBytes.clear();
    m_recent.clear();
    m_itemIds.clear();
    m_noValue.clear();
    m_entries.clear();
}

void Registry::rehome(const int* ids, size_t count)
{
    // Entries get new addresses below, so a pointer held by a call that let the lock go would be
    // left on an old one.
    if (ids == nullptr || m_holding > 0)
        return;
    std::vector<decltype(m_entries)::node_type> old;
    old.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const auto found = m_entries.find(ids[i]);
        if (found == m_entries.end() || found->second->kind == ObjectKind::Item)
            continue;
        ObjectEntry& was = *found->second;
        auto fresh = std::make_unique<ObjectEntry>();
        *fresh = std::move(was);
        // The move above carried the old buffers into the new entry; each member that may own one
        // is copied here. The tree, the encoded bytes and the place in the recent list are taken
        // over as they are.
        renew(fresh->fileName, was.fileName);
        renew(fresh->serviceName, was.serviceName);
        renew(fresh->itemName, was.itemName);
        renew(fresh->cursors, was.cursors);
        renew(fresh->callbacks, was.callbacks);
        // The whole map node is kept, key and entry together, so its blocks too are freed only
        // when `old` goes at the end, after the extras have been remade.
        old.push_back(m_entries.extract(found));
        m_entries.emplace(ids[i], std::move(fresh));
    }
    rehomeExtras(ids, count);
}

} // namespace dicomkit
