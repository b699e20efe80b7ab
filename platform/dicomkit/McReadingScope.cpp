/*
 * Keeps a sorted snapshot of one object's tags so that reads of absent attributes are answered by
 * binary search. A thread-local pointer names the scope in force, and each scope remembers the one
 * before it, so scopes nest and must end in reverse order. A call that reaches the object outside
 * a ValueRead switches the snapshot off, since the tags may have changed.
 */
#include "dicomkit/McReadingScope.h"

#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/ValueCalls.h"

#include <algorithm>

namespace dicomkit {

namespace {

thread_local ReadingScope* t_readingScope = nullptr;
// A count and not a flag, so that a value read inside another does not end the outer one's
// protection.
thread_local int t_scopedValueReads = 0;

// The tags a look-up finds in the container: group 0002 of a file lives in its meta header,
// so the data set's own 0002 elements are out of reach there.
void collectScopeTags(DcmItem& container, bool skipMetaGroup, std::vector<uint32_t>& tags)
{
    for (DcmObject* object = container.nextInContainer(nullptr); object != nullptr;
         object = container.nextInContainer(object)) {
        const uint32_t tag = tagNumber(*object);
        if (!skipMetaGroup || (tag >> 16) != 0x0002)
            tags.push_back(tag);
    }
}

} // namespace

ReadingScope::ReadingScope(int msgId) : m_previous(t_readingScope)
{
    // Returning early leaves m_installed false, so the destructor does not touch the thread's
    // pointer.
    if (!KitConfig::instance().isInitialized())
        return;
    {
        auto lock = Registry::lock();
        // peek() comes first so that the stored tag list can serve before lookup() is tried.
        ObjectEntry* entry = Registry::instance().peek(msgId);
        // A file read in part knows the tags of the whole without being parsed whole.
        if (entry != nullptr && entry->light && entry->encoded) {
            m_tags = entry->light->tags;
        } else {
            if (Registry::instance().lookup(msgId, entry) != MC_NORMAL_COMPLETION || entry == nullptr ||
                entry->data == nullptr)
                return;
            if (entry->meta != nullptr)
                collectScopeTags(*entry->meta, false, m_tags);
            collectScopeTags(*entry->data, entry->meta != nullptr, m_tags);
        }
    }
    // The binary search needs ascending order. The sort works on the scope's own copy, after the
    // lock is released.
    std::sort(m_tags.begin(), m_tags.end());
    m_dictionaryEntries = dictionaryEntries();
    m_msgId = msgId;
    m_active = true;
    m_installed = true;
    t_readingScope = this;
}

ReadingScope::~ReadingScope()
{
    if (m_installed && t_readingScope == this)
        t_readingScope = m_previous;
}

bool ReadingScope::answersAbsent(int msgId, unsigned long tag, MC_STATUS& status)
{
    const ReadingScope* scope = t_readingScope;
    // Where unsigned long has 64 bits, the cast below would turn 0x100100010 into 0x00100010, a
    // different tag, so larger values are left to the object.
    if (scope == nullptr || !scope->m_active || scope->m_msgId != msgId || tag > 0xFFFFFFFFul ||
        !KitConfig::instance().isInitialized())
        return false;
    const auto number = static_cast<uint32_t>(tag);
    if (std::binary_search(scope->m_tags.begin(), scope->m_tags.end(), number))
        return false;
    status = absentStatus(number, false, scope->m_dictionaryEntries);
    return true;
}

void ReadingScope::reached(int msgId)
{
    // Once off, a scope stays off; later reads ask the object.
    if (t_scopedValueReads == 0 && t_readingScope != nullptr && t_readingScope->m_msgId == msgId)
        t_readingScope->m_active = false;
}

ReadingScope::ValueRead::ValueRead()
{
    ++t_scopedValueReads;
}

ReadingScope::ValueRead::~ValueRead()
{
    --t_scopedValueReads;
}

} // namespace dicomkit
