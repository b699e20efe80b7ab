// The OPT frames that lie on one scout image, by the scout frame they reference.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/VOPTScoutInfoSOPInstanceRepository.h"

// Middle level of the index: it is held per scout image and itself owns one level per scout frame.
// Pointers from the lookups are borrowed and end with their entry.
class CORBANT_EXPORT CVOPTScoutInfoReferencedFrameNumberRepository {
public:
    using FrameMap = CVOPTScoutInfoSOPInstanceRepository::FrameMap;

    CVOPTScoutInfoReferencedFrameNumberRepository() = default;
    CVOPTScoutInfoReferencedFrameNumberRepository(const CVOPTScoutInfoReferencedFrameNumberRepository& other);
    CVOPTScoutInfoReferencedFrameNumberRepository& operator=(const CVOPTScoutInfoReferencedFrameNumberRepository& other);
    ~CVOPTScoutInfoReferencedFrameNumberRepository();

    CString GetReferencedSOPInstanceUID() const { return m_strReferencedSOPInstanceUID; }
    int SetReferencedSOPInstanceUID(LPCWSTR uid);
    // Counts scout frames that have a level, not the OPT frames below them.
    int GetCount() const { return static_cast<int>(m_frames.size()); }

    // Enters the OPT frame under every scout frame its location references; 1 when all took it.
    int Set(LPCWSTR sopInstanceUID, int frameNumber, const CVOphthalmicFrameLocation* location);
    // The const applies to the map only; the level returned can be modified by the caller.
    CVOPTScoutInfoSOPInstanceRepository* Lookup(int referencedFrame) const;
    const FrameMap* Lookup(int referencedFrame, LPCWSTR sopInstanceUID) const;
    CVOPTScoutInfo* Lookup(int referencedFrame, LPCWSTR sopInstanceUID, int frameNumber) const;
    int Remove(int referencedFrame, LPCWSTR sopInstanceUID);
    int Remove(int referencedFrame, LPCWSTR sopInstanceUID, int frameNumber);
    // Called directly, this leaves the now empty object in its parent's map, where it still counts
    // until a Remove through the parent reaches it.
    void RemoveAll() { m_frames.clear(); }

private:
    template <typename Removal>
    int RemoveBelow(int referencedFrame, Removal removal);

    CString m_strReferencedSOPInstanceUID;
    std::unordered_map<int, std::unique_ptr<CVOPTScoutInfoSOPInstanceRepository>> m_frames;
};
