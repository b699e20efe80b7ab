/*
 * Keeps one level per scout image UID and hands the rest of each request down to it. Set takes
 * that UID from the location and creates the level on first use, while the lookups walk down
 * without creating anything. Both removals go through RemoveBelow, which also discards a level
 * that has become empty. Copying clones the levels, with the copy constructor relying on
 * assignment.
 */
#include "api/instance/VOPTScoutInfoRefSOPInstanceUIDRepository.h"

CVOPTScoutInfoRefSOPInstanceUIDRepository::CVOPTScoutInfoRefSOPInstanceUIDRepository(
    const CVOPTScoutInfoRefSOPInstanceUIDRepository& other)
{
    *this = other;
}

CVOPTScoutInfoRefSOPInstanceUIDRepository& CVOPTScoutInfoRefSOPInstanceUIDRepository::operator=(
    const CVOPTScoutInfoRefSOPInstanceUIDRepository& other)
{
    // Without this check RemoveAll would empty the source before it is read.
    if (this == &other)
        return *this;
    RemoveAll();
    m_strFrameOfReferenceUID = other.m_strFrameOfReferenceUID;
    // Cloning each level keeps the two objects from sharing entries; an empty UID or a null level
    // is not carried over.
    for (const auto& [uid, level] : other.m_images) {
        if (!uid.empty() && level)
            m_images[uid] = std::make_unique<CVOPTScoutInfoReferencedFrameNumberRepository>(*level);
    }
    return *this;
}

CVOPTScoutInfoRefSOPInstanceUIDRepository::~CVOPTScoutInfoRefSOPInstanceUIDRepository() = default;

int CVOPTScoutInfoRefSOPInstanceUIDRepository::SetFrameOfReferencUID(LPCWSTR uid)
{
    if (uid == nullptr)
        return 0;
    m_strFrameOfReferenceUID = uid;
    return 1;
}

int CVOPTScoutInfoRefSOPInstanceUIDRepository::Set(LPCWSTR sopInstanceUID, int frameNumber,
                                                    const CVOphthalmicFrameLocation* location)
{
    if (location == nullptr)
        return 0;
    // The scout image is not a parameter here: its UID comes from the location, so later lookups
    // and removals have to pass that same UID.
    const CString referenced = location->GetImageSOPInstanceReference().GetSOPInstanceReference().GetReferenceSOPInstanceUID();
    if (referenced.IsEmpty())
        return 0;
    auto& level = m_images[referenced.str()];
    // For a new UID the map access has just inserted a null pointer, so the level is built here
    // and given its own key to report.
    if (!level) {
        level = std::make_unique<CVOPTScoutInfoReferencedFrameNumberRepository>();
        level->SetReferencedSOPInstanceUID(referenced);
    }
    return level->Set(sopInstanceUID, frameNumber, location);
}

CVOPTScoutInfoReferencedFrameNumberRepository* CVOPTScoutInfoRefSOPInstanceUIDRepository::Lookup(
    LPCWSTR referencedSOPInstanceUID) const
{
    if (referencedSOPInstanceUID == nullptr)
        return nullptr;
    const auto it = m_images.find(referencedSOPInstanceUID);
    return it != m_images.end() ? it->second.get() : nullptr;
}

const CVOPTScoutInfoRefSOPInstanceUIDRepository::FrameMap* CVOPTScoutInfoRefSOPInstanceUIDRepository::Lookup(
    LPCWSTR referencedSOPInstanceUID, int referencedFrame, LPCWSTR sopInstanceUID) const
{
    // The one-argument Lookup returns null for a null UID as well as an unknown one, so one test
    // covers both.
    const CVOPTScoutInfoReferencedFrameNumberRepository* level = Lookup(referencedSOPInstanceUID);
    return level != nullptr ? level->Lookup(referencedFrame, sopInstanceUID) : nullptr;
}

CVOPTScoutInfo* CVOPTScoutInfoRefSOPInstanceUIDRepository::Lookup(LPCWSTR referencedSOPInstanceUID,
                                                                  int referencedFrame, LPCWSTR sopInstanceUID,
                                                                  int frameNumber) const
{
    const CVOPTScoutInfoReferencedFrameNumberRepository* level = Lookup(referencedSOPInstanceUID);
    return level != nullptr ? level->Lookup(referencedFrame, sopInstanceUID, frameNumber) : nullptr;
}

// An unknown UID counts as already removed and gives 1, whereas a null UID gives 0; otherwise the
// result of the removal is passed on.
template <typename Removal>
int CVOPTScoutInfoRefSOPInstanceUIDRepository::RemoveBelow(LPCWSTR referencedSOPInstanceUID, Removal removal)
{
    if (referencedSOPInstanceUID == nullptr)
        return 0;
    const auto it = m_images.find(referencedSOPInstanceUID);
    if (it == m_images.end())
        return 1;
    // The result is saved first because the erase below destroys the level.
    const int result = removal(*it->second);
    if (it->second->GetCount() == 0)
        m_images.erase(it);
    return result;
}

int CVOPTScoutInfoRefSOPInstanceUIDRepository::Remove(LPCWSTR referencedSOPInstanceUID, int referencedFrame,
                                                      LPCWSTR sopInstanceUID)
{
    return RemoveBelow(referencedSOPInstanceUID, [&](CVOPTScoutInfoReferencedFrameNumberRepository& level) {
        return level.Remove(referencedFrame, sopInstanceUID);
    });
}

int CVOPTScoutInfoRefSOPInstanceUIDRepository::Remove(LPCWSTR referencedSOPInstanceUID, int referencedFrame,
                                                      LPCWSTR sopInstanceUID, int frameNumber)
{
    return RemoveBelow(referencedSOPInstanceUID, [&](CVOPTScoutInfoReferencedFrameNumberRepository& level) {
        return level.Remove(referencedFrame, sopInstanceUID, frameNumber);
    });
}
