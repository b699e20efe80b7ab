/*
 * Holds the scout infos themselves, at the bottom of the index. The nested maps in m_images own
 * them, while m_all lists the same objects as plain pointers for walking through them in sequence.
 * Every change therefore has to touch both: a pointer leaves m_all before its object is destroyed
 * and is added once the new object exists.
 */
#include "api/instance/VOPTScoutInfoSOPInstanceRepository.h"

#include <algorithm>

CVOPTScoutInfoSOPInstanceRepository::CVOPTScoutInfoSOPInstanceRepository(
    const CVOPTScoutInfoSOPInstanceRepository& other)
{
    *this = other;
}

CVOPTScoutInfoSOPInstanceRepository& CVOPTScoutInfoSOPInstanceRepository::operator=(
    const CVOPTScoutInfoSOPInstanceRepository& other)
{
    // Guards against clearing the source, as the two would be the same object.
    if (this == &other)
        return *this;
    RemoveAll();
    m_nReferencedFrameNumber = other.m_nReferencedFrameNumber;
    for (const auto& [uid, frames] : other.m_images) {
        if (uid.empty())
            continue;
        for (const auto& [number, info] : frames) {
            if (number <= 0 || !info)
                continue;
            auto copy = std::make_unique<CVOPTScoutInfo>(*info);
            // The pointer is taken before the move, which leaves copy null.
            m_all.push_back(copy.get());
            m_images[uid][number] = std::move(copy);
        }
    }
    return *this;
}

CVOPTScoutInfoSOPInstanceRepository::~CVOPTScoutInfoSOPInstanceRepository() = default;

// Takes a pointer out of the list without deleting the object or disturbing the order of the
// others; it scans the whole list.
void CVOPTScoutInfoSOPInstanceRepository::Drop(const CVOPTScoutInfo* info)
{
    m_all.erase(std::remove(m_all.begin(), m_all.end(), info), m_all.end());
}

int CVOPTScoutInfoSOPInstanceRepository::Set(LPCWSTR sopInstanceUID, int frameNumber,
                                              const CVOphthalmicFrameLocation* location)
{
    if (sopInstanceUID == nullptr || location == nullptr || frameNumber <= 0)
        return 0;
    FrameMap& frames = m_images[sopInstanceUID];
    auto& slot = frames[frameNumber];
    // An occupied slot means the same image and frame was set before, and its old pointer must
    // leave m_all before the object goes.
    if (slot)
        Drop(slot.get());
    // The new object is built before the old one is destroyed, so location may even point into the
    // info being replaced.
    slot = std::make_unique<CVOPTScoutInfo>(sopInstanceUID, frameNumber, *location);
    m_all.push_back(slot.get());
    return 1;
}

const CVOPTScoutInfoSOPInstanceRepository::FrameMap* CVOPTScoutInfoSOPInstanceRepository::Lookup(
    LPCWSTR sopInstanceUID) const
{
    if (sopInstanceUID == nullptr)
        return nullptr;
    const auto it = m_images.find(sopInstanceUID);
    return it != m_images.end() ? &it->second : nullptr;
}

CVOPTScoutInfo* CVOPTScoutInfoSOPInstanceRepository::Lookup(LPCWSTR sopInstanceUID, int frameNumber) const
{
    const FrameMap* frames = Lookup(sopInstanceUID);
    if (frames == nullptr)
        return nullptr;
    const auto it = frames->find(frameNumber);
    return it != frames->end() ? it->second.get() : nullptr;
}

int CVOPTScoutInfoSOPInstanceRepository::Remove(LPCWSTR sopInstanceUID)
{
    if (sopInstanceUID == nullptr)
        return 0;
    const auto it = m_images.find(sopInstanceUID);
    if (it == m_images.end())
        return 1;
    // The list is cleaned while the map still owns the infos; after the erase these pointers would
    // dangle.
    for (const auto& [number, info] : it->second)
        Drop(info.get());
    m_images.erase(it);
    return 1;
}

int CVOPTScoutInfoSOPInstanceRepository::Remove(LPCWSTR sopInstanceUID, int frameNumber)
{
    if (sopInstanceUID == nullptr)
        return 0;
    const auto it = m_images.find(sopInstanceUID);
    if (it == m_images.end())
        return 1;
    const auto frame = it->second.find(frameNumber);
    if (frame != it->second.end()) {
        Drop(frame->second.get());
        it->second.erase(frame);
    }
    // An image without frames is not kept, since GetCount counts images and the level above prunes
    // on 0.
    if (it->second.empty())
        m_images.erase(it);
    return 1;
}

void CVOPTScoutInfoSOPInstanceRepository::RemoveAll()
{
    // Both containers are emptied together; the scout frame number stays.
    m_all.clear();
    m_images.clear();
}
