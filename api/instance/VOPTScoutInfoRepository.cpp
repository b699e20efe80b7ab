/*
 * Forms the top of a chain of nested maps, choosing a branch by frame of reference UID and
 * delegating the rest. An entry for frame of reference F, scout image S, scout frame 3, OPT image
 * O and OPT frame 7 is reached as F, S, 3, O, 7. Set creates the levels it needs on the way down,
 * lookups stop with null at the first key not found, and removals erase emptied levels on the way
 * back up.
 */
#include "api/instance/VOPTScoutInfoRepository.h"

CVOPTScoutInfoRepository::CVOPTScoutInfoRepository(const CVOPTScoutInfoRepository& other)
{
    *this = other;
}

CVOPTScoutInfoRepository& CVOPTScoutInfoRepository::operator=(const CVOPTScoutInfoRepository& other)
{
    // Clearing first would destroy the source if both were the same object.
    if (this == &other)
        return *this;
    RemoveAll();
    for (const auto& [uid, level] : other.m_references) {
        // Copying the level copies everything beneath it, so pointers looked up in the source do
        // not refer to this copy.
        if (!uid.empty() && level)
            m_references[uid] = std::make_unique<CVOPTScoutInfoRefSOPInstanceUIDRepository>(*level);
    }
    return *this;
}

CVOPTScoutInfoRepository::~CVOPTScoutInfoRepository() = default;

// Shared entry point of the lookups; since it uses find rather than operator[], asking for an
// unknown UID adds nothing to the map.
CVOPTScoutInfoRefSOPInstanceUIDRepository* CVOPTScoutInfoRepository::Find(LPCWSTR frameOfReferenceUID) const
{
    if (frameOfReferenceUID == nullptr)
        return nullptr;
    const auto it = m_references.find(frameOfReferenceUID);
    return it != m_references.end() ? it->second.get() : nullptr;
}

int CVOPTScoutInfoRepository::Set(LPCWSTR frameOfReferenceUID, LPCWSTR sopInstanceUID, int frameNumber,
                                  const CVOphthalmicFrameLocation* location)
{
    if (frameOfReferenceUID == nullptr || location == nullptr)
        return 0;
    auto& level = m_references[frameOfReferenceUID];
    // A null pointer here means the UID is new. The level is given the same UID as its map key, so
    // the two agree.
    if (!level) {
        level = std::make_unique<CVOPTScoutInfoRefSOPInstanceUIDRepository>();
        level->SetFrameOfReferencUID(frameOfReferenceUID);
    }
    return level->Set(sopInstanceUID, frameNumber, location);
}

CVOPTScoutInfoReferencedFrameNumberRepository* CVOPTScoutInfoRepository::Lookup(
    LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID) const
{
    const CVOPTScoutInfoRefSOPInstanceUIDRepository* level = Find(frameOfReferenceUID);
    return level != nullptr ? level->Lookup(referencedSOPInstanceUID) : nullptr;
}

CVOPTScoutInfoSOPInstanceRepository* CVOPTScoutInfoRepository::Lookup(LPCWSTR frameOfReferenceUID,
                                                                      LPCWSTR referencedSOPInstanceUID,
                                                                      int referencedFrame) const
{
    // Each longer overload builds on a shorter one, so a null or unknown key at an upper level
    // comes back as null here and is passed on.
    const CVOPTScoutInfoReferencedFrameNumberRepository* level = Lookup(frameOfReferenceUID, referencedSOPInstanceUID);
    return level != nullptr ? level->Lookup(referencedFrame) : nullptr;
}

const CVOPTScoutInfoRepository::FrameMap* CVOPTScoutInfoRepository::Lookup(LPCWSTR frameOfReferenceUID,
                                                                           LPCWSTR referencedSOPInstanceUID,
                                                                           int referencedFrame,
                                                                           LPCWSTR sopInstanceUID) const
{
    const CVOPTScoutInfoSOPInstanceRepository* level = Lookup(frameOfReferenceUID, referencedSOPInstanceUID,
                                                              referencedFrame);
    return level != nullptr ? level->Lookup(sopInstanceUID) : nullptr;
}

CVOPTScoutInfo* CVOPTScoutInfoRepository::Lookup(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID,
                                                 int referencedFrame, LPCWSTR sopInstanceUID, int frameNumber) const
{
    const CVOPTScoutInfoSOPInstanceRepository* level = Lookup(frameOfReferenceUID, referencedSOPInstanceUID,
                                                              referencedFrame);
    return level != nullptr ? level->Lookup(sopInstanceUID, frameNumber) : nullptr;
}

// Applies the removal to one branch and then prunes it. If F, S, 3, O, 7 is the only entry,
// removing it empties O, then 3, then S, then F, and GetCount goes from 1 to 0.
template <typename Removal>
int CVOPTScoutInfoRepository::RemoveBelow(LPCWSTR frameOfReferenceUID, Removal removal)
{
    if (frameOfReferenceUID == nullptr)
        return 0;
    const auto it = m_references.find(frameOfReferenceUID);
    if (it == m_references.end())
        return 1;
    // Must run before the count test, which looks at what the removal left, and before the erase,
    // which destroys the level.
    const int result = removal(*it->second);
    if (it->second->GetCount() == 0)
        m_references.erase(it);
    return result;
}

// Removes all frames of one OPT image under one scout frame. A null sopInstanceUID gives 0 only if
// the three keys before it are found; if one of them is non-null but unknown, the result is 1.
int CVOPTScoutInfoRepository::Remove(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID,
                                     int referencedFrame, LPCWSTR sopInstanceUID)
{
    return RemoveBelow(frameOfReferenceUID, [&](CVOPTScoutInfoRefSOPInstanceUIDRepository& level) {
        return level.Remove(referencedSOPInstanceUID, referencedFrame, sopInstanceUID);
    });
}

int CVOPTScoutInfoRepository::Remove(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID,
                                     int referencedFrame, LPCWSTR sopInstanceUID, int frameNumber)
{
    // The lambda captures by reference, which is sound because RemoveBelow calls it before
    // returning and does not keep it.
    return RemoveBelow(frameOfReferenceUID, [&](CVOPTScoutInfoRefSOPInstanceUIDRepository& level) {
        return level.Remove(referencedSOPInstanceUID, referencedFrame, sopInstanceUID, frameNumber);
    });
}
