#include "dicomkit/internal/Registry.h"

#include <dcmtk/dcmdata/dcsequen.h>

namespace dicomkit {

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

int Registry::addItem(std::unique_ptr<DcmItem> item, const std::string& itemName)
{
    DcmItem* data = item.get();
    const int id = add(ObjectKind::Item, std::move(item), data);
    m_entries[id]->itemName = itemName;
    return id;
}

ObjectEntry* Registry::find(int id)
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.get();
}

MC_STATUS Registry::lookup(int id, ObjectEntry*& entry)
{
    entry = find(id);
    return entry ? MC_NORMAL_COMPLETION : MC_INVALID_MESSAGE_ID;
}

MC_STATUS Registry::lookupItem(int id, ObjectEntry*& entry)
{
    entry = find(id);
    if (!entry || entry->kind != ObjectKind::Item) {
        entry = nullptr;
        return MC_INVALID_ITEM_ID;
    }
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Registry::lookupMessage(int id, ObjectEntry*& entry)
{
    entry = find(id);
    if (!entry || entry->kind == ObjectKind::Item) {
        entry = nullptr;
        return MC_INVALID_MESSAGE_ID;
    }
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Registry::lookupFile(int id, ObjectEntry*& entry)
{
    entry = find(id);
    if (!entry || entry->kind != ObjectKind::File) {
        entry = nullptr;
        return MC_INVALID_FILE_ID;
    }
    return MC_NORMAL_COMPLETION;
}

int Registry::itemIdFor(DcmItem* item)
{
    const auto it = m_itemIds.find(item);
    if (it != m_itemIds.end())
        return it->second;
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

MC_STATUS Registry::free(int id, ObjectKind kind)
{
    ObjectEntry* entry = find(id);
    if (!entry || entry->kind != kind) {
        switch (kind) {
        case ObjectKind::Message: return MC_INVALID_MESSAGE_ID;
        case ObjectKind::File: return MC_INVALID_FILE_ID;
        case ObjectKind::Item: return MC_INVALID_ITEM_ID;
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
    // Forgetting the subtree drops the item's own entry too: take what is needed first.
    std::unique_ptr<DcmObject> owner = std::move(entry->owner);
    const DcmItem* data = entry->data;
    forget(owner.get());
    m_itemIds.erase(data);
    m_entries.erase(id);
    return MC_NORMAL_COMPLETION;
}

void Registry::clear()
{
    m_itemIds.clear();
    m_noValue.clear();
    m_entries.clear();
}

} // namespace dicomkit
