// Every OPT frame of a study indexed by frame of reference, scout image, scout frame, OPT
// image and OPT frame number, so that scout lines can be drawn on a fundus image and the OPT
// frame behind a line found. Copies are deep.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/VOPTScoutInfoRefSOPInstanceUIDRepository.h"

class CORBANT_EXPORT CVOPTScoutInfoRepository {
public:
    using FrameMap = CVOPTScoutInfoSOPInstanceRepository::FrameMap;

    CVOPTScoutInfoRepository() = default;
    CVOPTScoutInfoRepository(const CVOPTScoutInfoRepository& other);
    CVOPTScoutInfoRepository& operator=(const CVOPTScoutInfoRepository& other);
    ~CVOPTScoutInfoRepository();

    int GetCount() const { return static_cast<int>(m_references.size()); }
    // 0 for a null frame of reference or location.
    int Set(LPCWSTR frameOfReferenceUID, LPCWSTR sopInstanceUID, int frameNumber,
            const CVOphthalmicFrameLocation* location);
    CVOPTScoutInfoReferencedFrameNumberRepository* Lookup(LPCWSTR frameOfReferenceUID,
                                                          LPCWSTR referencedSOPInstanceUID) const;
    CVOPTScoutInfoSOPInstanceRepository* Lookup(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID,
                                                int referencedFrame) const;
    const FrameMap* Lookup(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID, int referencedFrame,
                           LPCWSTR sopInstanceUID) const;
    CVOPTScoutInfo* Lookup(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID, int referencedFrame,
                           LPCWSTR sopInstanceUID, int frameNumber) const;
    int Remove(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID, int referencedFrame,
               LPCWSTR sopInstanceUID);
    int Remove(LPCWSTR frameOfReferenceUID, LPCWSTR referencedSOPInstanceUID, int referencedFrame,
               LPCWSTR sopInstanceUID, int frameNumber);
    void RemoveAll() { m_references.clear(); }

private:
    CVOPTScoutInfoRefSOPInstanceUIDRepository* Find(LPCWSTR frameOfReferenceUID) const;
    template <typename Removal>
    int RemoveBelow(LPCWSTR frameOfReferenceUID, Removal removal);

    std::unordered_map<std::wstring, std::unique_ptr<CVOPTScoutInfoRefSOPInstanceUIDRepository>> m_references;
};
