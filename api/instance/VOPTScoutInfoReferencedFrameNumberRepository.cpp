/*
 * Sorts OPT frames by the scout frame number they reference, with one level per number. Set
 * spreads a single OPT frame over all the scout frames in its location, whereas the lookups and
 * removals address one scout frame at a time. To take an OPT frame out completely, a caller
 * therefore has to remove it under each scout frame it was entered for.
 */
#include "api/instance/VOPTScoutInfoReferencedFrameNumberRepository.h"

CVOPTScoutInfoReferencedFrameNumberRepository::CVOPTScoutInfoReferencedFrameNumberRepository(
    const CVOPTScoutInfoReferencedFrameNumberRepository& other)
{
    *this = other;
}

CVOPTScoutInfoReferencedFrameNumberRepository& CVOPTScoutInfoReferencedFrameNumberRepository::operator=(
    const CVOPTScoutInfoReferencedFrameNumberRepository& other)
{
    // Self-assignment would otherwise clear the very map that is about to be copied.
    if (this == &other)
        return *this;
    RemoveAll();
    m_strReferencedSOPInstanceUID = other.m_strReferencedSOPInstanceUID;
    for (const auto& [number, level] : other.m_frames) {
        // Scout frame numbers of 0 and below are left behind, in line with the 1-based numbering.
        if (number > 0 && level)
            m_frames[number] = std::make_unique<CVOPTScoutInfoSOPInstanceRepository>(*level);
    }
    return *this;
}

CVOPTScoutInfoReferencedFrameNumberRepository::~CVOPTScoutInfoReferencedFrameNumberRepository() = default;

int CVOPTScoutInfoReferencedFrameNumberRepository::SetReferencedSOPInstanceUID(LPCWSTR uid)
{
    if (uid == nullptr)
        return 0;
    m_strReferencedSOPInstanceUID = uid;
    return 1;
}

int CVOPTScoutInfoReferencedFrameNumberRepository::Set(LPCWSTR sopInstanceUID, int frameNumber,
                                                        const CVOphthalmicFrameLocation* location)
{
    // Checked before m_frames is touched, so a refused call adds no level. The count test matters
    // because an empty list would skip the loop and report 1 with nothing entered.
    if (sopInstanceUID == nullptr || location == nullptr || frameNumber <= 0 ||
        location->GetImageSOPInstanceReference().GetReferencedFrameNumberCount() == 0)
        return 0;
    int result = 1;
    // With scout frames 3 and 4 in the location, OPT frame 7 is entered under m_frames[3] and
    // m_frames[4] as two separate objects, so changing one does not change the other. A number
    // listed twice just replaces its own entry.
    for (int referenced : location->GetImageSOPInstanceReference().GetReferencedFrameNumbers()) {
        auto& level = m_frames[referenced];
        if (!level) {
            level = std::make_unique<CVOPTScoutInfoSOPInstanceRepository>();
            level->SetReferencedFrameNumber(referenced);
        }
        // A 0 from one scout frame is remembered but does not stop the remaining ones.
        if (level->Set(sopInstanceUID, frameNumber, location) == 0)
            result = 0;
    }
    return result;
}

CVOPTScoutInfoSOPInstanceRepository* CVOPTScoutInfoReferencedFrameNumberRepository::Lookup(int referencedFrame) const
{
    const auto it = m_frames.find(referencedFrame);
    return it != m_frames.end() ? it->second.get() : nullptr;
}

const CVOPTScoutInfoReferencedFrameNumberRepository::FrameMap* CVOPTScoutInfoReferencedFrameNumberRepository::Lookup(
    int referencedFrame, LPCWSTR sopInstanceUID) const
{
    const CVOPTScoutInfoSOPInstanceRepository* level = Lookup(referencedFrame);
    return level != nullptr ? level->Lookup(sopInstanceUID) : nullptr;
}

CVOPTScoutInfo* CVOPTScoutInfoReferencedFrameNumberRepository::Lookup(int referencedFrame, LPCWSTR sopInstanceUID,
                                                                      int frameNumber) const
{
    const CVOPTScoutInfoSOPInstanceRepository* level = Lookup(referencedFrame);
    return level != nullptr ? level->Lookup(sopInstanceUID, frameNumber) : nullptr;
}

// Finding no such scout frame gives 1, because there is nothing left to remove.
template <typename Removal>
int CVOPTScoutInfoReferencedFrameNumberRepository::RemoveBelow(int referencedFrame, Removal removal)
{
    const auto it = m_frames.find(referencedFrame);
    if (it == m_frames.end())
        return 1;
    const int result = removal(*it->second);
    // The level counts OPT images, so it is erased once its last image has gone; this in turn lets
    // the level above see a count of 0.
    if (it->second->GetCount() == 0)
        m_frames.erase(it);
    return result;
}

int CVOPTScoutInfoReferencedFrameNumberRepository::Remove(int referencedFrame, LPCWSTR sopInstanceUID)
{
    return RemoveBelow(referencedFrame, [&](CVOPTScoutInfoSOPInstanceRepository& level) {
        return level.Remove(sopInstanceUID);
    });
}

int CVOPTScoutInfoReferencedFrameNumberRepository::Remove(int referencedFrame, LPCWSTR sopInstanceUID,
                                                          int frameNumber)
{
    return RemoveBelow(referencedFrame, [&](CVOPTScoutInfoSOPInstanceRepository& level) {
        return level.Remove(sopInstanceUID, frameNumber);
    });
}
