/*
 * Indexes the tag sets of one frame by tag and by position, and lists their items in order of
 * arrival. Only the position map owns the sets; the tag map and the raw list hold plain pointers.
 * An item must therefore leave the raw list before its set deletes it.
 */
#include "mfer/TLVFrame.h"

#include "mfer/TLVBase.h"
#include "mfer/TLVSet.h"

CTLVFrame::CTLVFrame() = default;

CTLVFrame::~CTLVFrame() { RemoveAll(); }

CTLVSet* CTLVFrame::FindSet(int tag) const
{
    const auto found = m_byTag.find(tag);
    return found != m_byTag.end() ? found->second : nullptr;
}

CTLVSet* CTLVFrame::FindSetByIndex(int position) const
{
    const auto found = m_byPosition.find(position);
    return found != m_byPosition.end() ? found->second.get() : nullptr;
}

void CTLVFrame::AddSet(int tag, CTLVSet* set)
{
    m_byTag[tag] = set;
    // Ownership passes to the position map here. Removal does not lower the counter, so a new set
    // lands after all present ones.
    m_byPosition[m_setCount++].reset(set);
}

int CTLVFrame::AddRaw(const CTLVBase* item)
{
    m_raw[m_rawCount] = item;
    return m_rawCount++;
}

// Other entries keep their positions: when entry 1 of 0, 1 and 2 goes, position 1 reads as missing
// and 2 is unchanged.
void CTLVFrame::ForgetRaw(const CTLVBase* item)
{
    for (auto at = m_raw.begin(); at != m_raw.end();)
        at = at->second == item ? m_raw.erase(at) : std::next(at);
}

int CTLVFrame::RemoveSet(int tag)
{
    const auto found = m_byTag.find(tag);
    if (found == m_byTag.end())
        return 1;
    const int tagId = found->second->GetTagID();
    m_byTag.erase(found);
    // This reads the tag of each raw item, so it has to run while the set and its items still
    // exist.
    for (auto at = m_raw.begin(); at != m_raw.end();)
        at = at->second->GetTag() == tag ? m_raw.erase(at) : std::next(at);
    for (auto at = m_byPosition.begin(); at != m_byPosition.end(); ++at)
        if (at->second->GetTagID() == tagId) {
            // Erasing the owning entry deletes the set.
            m_byPosition.erase(at);
            break;
        }
    return 1;
}

void CTLVFrame::RemoveAll()
{
    m_raw.clear();
    m_byTag.clear();
    m_byPosition.clear();
    m_rawCount = 0;
    m_setCount = 0;
}

const CTLVBase* CTLVFrame::RawAt(int position) const
{
    const auto found = m_raw.find(position);
    return found != m_raw.end() ? found->second : nullptr;
}

int CTLVFrame::GetRawTag(int position) const
{
    const CTLVBase* item = RawAt(position);
    return item ? item->GetTag() : -1;
}

int CTLVFrame::GetRawChannel(int position) const
{
    const CTLVBase* item = RawAt(position);
    return item ? item->GetChannel() : -1;
}

int CTLVFrame::GetRawLength(int position) const
{
    const CTLVBase* item = RawAt(position);
    return item ? static_cast<int>(item->GetLength()) : -1;
}

const BYTE* CTLVFrame::GetRawValue(int position) const
{
    const CTLVBase* item = RawAt(position);
    return item ? item->GetValue() : nullptr;
}
