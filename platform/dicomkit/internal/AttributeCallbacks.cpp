/*
 * Moves attribute values between a registered object and the callbacks stored with it, in either
 * direction. Both entry points work on a copy of the callback list and drop the registry lock
 * around the callbacks. Whatever was looked up before that may be gone afterwards, so the object
 * is found again by id before it is next used. The lock is held again whenever either function
 * returns a status.
 */
#include "dicomkit/internal/AttributeCallbacks.h"

#include "dicomkit/internal/RawValue.h"
#include "dicomkit/internal/ValueAccess.h"

#include <vector>

namespace dicomkit {

namespace {

constexpr int kMaxPieces = 1 << 20; // a callback that never ends its value is stuck

// Private and standard callbacks have different signatures: one gets creator, group and element
// byte, the other the tag. An unset function gives MC_NO_CALLBACK, which the value transfers below
// turn into MC_CANNOT_COMPLY.
MC_STATUS call(const AttributeCallback& cb, int id, uint32_t tag, CALLBACK_TYPE type, unsigned long* length,
               void** data, int isFirst, int* isLast)
{
    if (cb.isPrivate)
        return cb.privateFunction ? cb.privateFunction(id, cb.creator.c_str(), cb.group, cb.elementByte, cb.userInfo,
                                                       type, length, data, isFirst, isLast)
                                  : MC_NO_CALLBACK;
    return cb.function ? cb.function(id, tag, cb.userInfo, type, length, data, isFirst, isLast) : MC_NO_CALLBACK;
}

// The tag a callback names in this object; false when a private block is missing.
bool tagOf(ObjectEntry& entry, const AttributeCallback& cb, bool reserve, uint32_t& tag)
{
    if (!cb.isPrivate) {
        tag = cb.tag;
        return true;
    }
    return resolvePrivate(entry, cb.creator.c_str(), cb.group, cb.elementByte, reserve, tag) == MC_NORMAL_COMPLETION;
}

} // namespace

MC_STATUS supplyFromCallbacks(RegistryLock& lock, int id)
{
    ObjectEntry* entry = Registry::instance().find(id);
    if (entry == nullptr)
        return MC_INVALID_MESSAGE_ID;
    // A copy, since the object and its own list may change or vanish while the lock is released.
    const std::vector<AttributeCallback> callbacks = entry->callbacks;
    for (const AttributeCallback& cb : callbacks) {
        uint32_t tag = 0;
        DcmElement* element = tagOf(*entry, cb, false, tag) ? findElement(*entry, tag) : nullptr;
        // An element that is present but empty counts as having no value, so its callback is asked
        // too.
        if (element != nullptr && element->getLength() > 0)
            continue;
        std::vector<unsigned char> bytes;
        lock.unlock();
        unsigned long total = 0;
        void* buffer = nullptr;
        int last = 0;
        call(cb, id, tag, REQUEST_FOR_DATA_LENGTH, &total, &buffer, 1, &last);
        MC_STATUS status = MC_NORMAL_COMPLETION;
        // Cleared again because the length request may have set it, and the loop would then fetch
        // nothing.
        last = 0;
        // Pieces are joined in order until the callback sets the flag: pieces of 4, 4 and 2 bytes
        // give a 10-byte value, with only the first call marked as first.
        for (int piece = 0; !last && status == MC_NORMAL_COMPLETION; ++piece) {
            unsigned long length = 0;
            buffer = nullptr;
            // The piece limit is tested before the call, so a stuck callback is not run once more.
            // A null buffer is accepted only with length zero, as an empty piece.
            if (piece >= kMaxPieces || call(cb, id, tag, REQUEST_FOR_DATA, &length, &buffer, piece == 0, &last) != MC_NORMAL_COMPLETION
                || (length > 0 && buffer == nullptr))
                status = MC_CANNOT_COMPLY;
            else
                bytes.insert(bytes.end(), static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + length);
        }
        lock.lock();
        // Tested only after relocking, so the caller gets its lock back on failure too. Values
        // stored for earlier callbacks stay in the object.
        if (status != MC_NORMAL_COMPLETION)
            return status;
        entry = Registry::instance().find(id);
        if (entry == nullptr)
            return MC_INVALID_MESSAGE_ID;
        // The tag is worked out anew, this time with reserve set, because a value is about to be
        // stored and the private block may not have been there at the first look.
        if (!tagOf(*entry, cb, true, tag))
            return MC_NO_PRIVATE_BLOCK;
        if ((status = findOrCreate(*entry, tag, cb.isPrivate ? cb.creator.c_str() : nullptr, element)) != MC_NORMAL_COMPLETION)
            return status;
        // A leftover mark would make provideToCallbacks skip this element despite its new value.
        Registry::instance().unmarkNoValue(element);
        if ((status = putRawValue(element, bytes.data(), bytes.size())) != MC_NORMAL_COMPLETION)
            return status;
    }
    return MC_NORMAL_COMPLETION;
}

MC_STATUS provideToCallbacks(RegistryLock& lock, int id, uint32_t fromTag, uint64_t untilTag)
{
    ObjectEntry* entry = Registry::instance().find(id);
    if (entry == nullptr)
        return MC_INVALID_MESSAGE_ID;
    const std::vector<AttributeCallback> callbacks = entry->callbacks;
    for (const AttributeCallback& cb : callbacks) {
        // Looked up on each pass, because the previous callback ran without the lock.
        entry = Registry::instance().find(id);
        if (entry == nullptr)
            return MC_INVALID_MESSAGE_ID;
        uint32_t tag = 0;
        // The range is half open: reading up to a tag and then from that tag hands it over once,
        // in the second part. The upper bound is 64 bits wide so that kAllTags lies above even tag
        // 0xFFFFFFFF.
        if (!tagOf(*entry, cb, false, tag) || tag < fromTag || tag >= untilTag)
            continue;
        DcmElement* element = findElement(*entry, tag);
        if (element == nullptr || Registry::instance().hasNoValueMark(element))
            continue;
        const unsigned char* data = nullptr;
        size_t size = 0;
        std::vector<unsigned char> scratch;
        // A value that cannot be had as raw bytes is passed over and does not end the run.
        if (rawValue(element, data, size, scratch) != MC_NORMAL_COMPLETION)
            continue;
        // The callback gets its own copy: the object may change while it runs.
        std::vector<unsigned char> copy(data, data + size);
        lock.unlock();
        unsigned long length = copy.size();
        void* buffer = copy.data();
        int last = 1;
        call(cb, id, tag, PROVIDING_DATA_LENGTH, &length, &buffer, 1, &last);
        // Set afresh, since the length call received pointers to these variables and may have
        // changed them.
        length = copy.size();
        buffer = copy.data();
        last = 1;
        const MC_STATUS status = call(cb, id, tag, PROVIDING_DATA, &length, &buffer, 1, &last);
        lock.lock();
        // The first refusal ends the run, and the remaining callbacks get nothing.
        if (status != MC_NORMAL_COMPLETION)
            return MC_CANNOT_COMPLY;
    }
    return MC_NORMAL_COMPLETION;
}

} // namespace dicomkit
