// The common path of the value calls: library check, registry lock, id lookup,
// private tag resolution, element lookup or creation and the next-value cursor.
// Internal to the layer.
#pragma once

#include "dicomkit/McReadingScope.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/ValueAccess.h"

namespace dicomkit {

struct PrivateName {
    const char* creator;
    uint16_t group;
    uint8_t elementByte;
};

inline MC_STATUS checkTag(unsigned long tag, uint32_t& out)
{
    if (tag > 0xFFFFFFFFul)
        return MC_INVALID_TAG;
    out = static_cast<uint32_t>(tag);
    return MC_NORMAL_COMPLETION;
}

// Status for an attribute that is not in the object; with the dictionary's size when known, from
// the dictionary's answer kept at that size.
inline MC_STATUS absentStatus(uint32_t tag, bool isPrivate, int dictionarySize = -1)
{
    if (!isPrivate && ((tag >> 16) & 1) == 0 &&
        (dictionarySize < 0 ? dictionaryVr(tag) : dictionaryVrAtSize(tag, dictionarySize)) == EVR_UNKNOWN)
        return MC_INVALID_TAG;
    return MC_TAG_NOT_FOUND;
}

// Resolves the tag and finds the element of an existing attribute. A read (that changes nothing)
// of a file read in part is answered by the part when that can.
inline MC_STATUS locate(int msgId, unsigned long tagIn, const PrivateName* name, ObjectEntry*& entry, uint32_t& tag,
                        DcmElement*& element, bool reading = false)
{
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    if (reading && name == nullptr && checkTag(tagIn, tag) == MC_NORMAL_COMPLETION &&
        Registry::instance().answeredByPart(msgId, tag, element)) {
        entry = Registry::instance().peek(msgId);
        return element ? MC_NORMAL_COMPLETION : absentStatus(tag, false);
    }
    MC_STATUS status = Registry::instance().lookup(msgId, entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if (name) {
        status = resolvePrivate(*entry, name->creator, name->group, name->elementByte, false, tag);
        if (status == MC_NO_PRIVATE_BLOCK)
            return MC_TAG_NOT_FOUND;
    } else {
        status = checkTag(tagIn, tag);
    }
    if (status != MC_NORMAL_COMPLETION)
        return status;
    element = findElement(*entry, tag);
    return element ? MC_NORMAL_COMPLETION : absentStatus(tag, name != nullptr);
}

// Reads the first or next value: reader(element, position).
template <typename Reader>
MC_STATUS readValue(int msgId, unsigned long tagIn, const PrivateName* name, bool next, Reader&& reader)
{
    MC_STATUS absent = MC_TAG_NOT_FOUND;
    if (name == nullptr && ReadingScope::answersAbsent(msgId, tagIn, absent))
        return absent;
    const ReadingScope::ValueRead reading;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    uint32_t tag = 0;
    DcmElement* element = nullptr;
    const MC_STATUS status = locate(msgId, tagIn, name, entry, tag, element, true);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    uint32_t& cursor = entry->cursors[tag];
    const unsigned long pos = next ? cursor : 0;
    // The first value needs no count (counting multi-valued strings means scanning them).
    if (pos == 0 ? !hasValues(element) : false)
        return emptyStatus(element);
    if (pos > 0) {
        const unsigned long count = valueCount(element);
        if (count == 0)
            return MC_NO_MORE_VALUES;
        if (pos >= count)
            return MC_NO_MORE_VALUES;
    }
    cursor = static_cast<uint32_t>(pos + 1);
    return reader(element, pos);
}

// Writes a value, creating the attribute (and reserving a private block) when needed;
// what was created is removed again when the write fails. writer(entry, element).
template <typename Writer>
MC_STATUS writeValue(int msgId, unsigned long tagIn, const PrivateName* name, bool next, Writer&& writer)
{
    if (!KitConfig::instance().isInitialized())
        return MC_LIBRARY_NOT_INITIALIZED;
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    MC_STATUS status = Registry::instance().lookup(msgId, entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    uint32_t tag = 0;
    bool reserved = false;
    status = name ? resolvePrivate(*entry, name->creator, name->group, name->elementByte, true, tag, &reserved)
                  : checkTag(tagIn, tag);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    DcmElement* element = nullptr;
    bool created = false;
    status = findOrCreate(*entry, tag, name ? name->creator : nullptr, element, &created);
    if (created)
        Registry::instance().markNoValue(element);   // new: no value yet, not a zero-length one
    if (status == MC_NORMAL_COMPLETION)
        status = writer(*entry, element);
    if (status != MC_NORMAL_COMPLETION) {
        if (created)
            deleteElement(*entry, element);
        if (reserved)
            releasePrivateBlock(*entry, name->creator, name->group);
    } else if (!next) {
        entry->cursors.erase(tag);
    }
    return status;
}

} // namespace dicomkit
