// The OPT frames of one frame of reference, by the scout image they lie on.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/VOPTScoutInfoReferencedFrameNumberRepository.h"

// Owns its levels through unique_ptr, so pointers from the lookups last only until their entry is
// removed or this object is assigned to or destroyed.
class CORBANT_EXPORT CVOPTScoutInfoRefSOPInstanceUIDRepository {
public:
    using FrameMap = CVOPTScoutInfoSOPInstanceRepository::FrameMap;

    CVOPTScoutInfoRefSOPInstanceUIDRepository() = default;
    CVOPTScoutInfoRefSOPInstanceUIDRepository(const CVOPTScoutInfoRefSOPInstanceUIDRepository& other);
    CVOPTScoutInfoRefSOPInstanceUIDRepository& operator=(const CVOPTScoutInfoRefSOPInstanceUIDRepository& other);
    ~CVOPTScoutInfoRefSOPInstanceUIDRepository();

    CString GetFrameOfReferenceUID() const { return m_strFrameOfReferenceUID; }
    int SetFrameOfReferencUID(LPCWSTR uid);
    // Counts scout images, not OPT frames; the level above erases this object when a removal
    // through it leaves the count at 0.
    int GetCount() const { return static_cast<int>(m_images.size()); }

    // 0 for a null location or one that references no scout image.
    int Set(LPCWSTR sopInstanceUID, int frameNumber, const CVOphthalmicFrameLocation* location);
    CVOPTScoutInfoReferencedFrameNumberRepository* Lookup(LPCWSTR referencedSOPInstanceUID) const;
    const FrameMap* Lookup(LPCWSTR referencedSOPInstanceUID, int referencedFrame, LPCWSTR sopInstanceUID) const;
    // This pointer also becomes invalid when Set is called again for the same OPT frame, since a
    // new object takes its place.
    CVOPTScoutInfo* Lookup(LPCWSTR referencedSOPInstanceUID, int referencedFrame, LPCWSTR sopInstanceUID,
                           int frameNumber) const;
    // Takes out all frames of the OPT image, but under this one scout frame only.
    int Remove(LPCWSTR referencedSOPInstanceUID, int referencedFrame, LPCWSTR sopInstanceUID);
    int Remove(LPCWSTR referencedSOPInstanceUID, int referencedFrame, LPCWSTR sopInstanceUID, int frameNumber);

private:
    friend class CVOPTScoutInfoRepository;
    // The frame of reference UID is kept.
    void RemoveAll() { m_images.clear(); }
    template <typename Removal>
    int RemoveBelow(LPCWSTR referencedSOPInstanceUID, Removal removal);

    CString m_strFrameOfReferenceUID;
    std::unordered_map<std::wstring, std::unique_ptr<CVOPTScoutInfoReferencedFrameNumberRepository>> m_images;
};
