// The OPT frames that lie on one frame of a scout image, by OPT image and OPT frame number.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/VOPTScoutInfo.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CORBANT_EXPORT CVOPTScoutInfoSOPInstanceRepository {
public:
    using FrameMap = std::unordered_map<int, std::unique_ptr<CVOPTScoutInfo>>;

    CVOPTScoutInfoSOPInstanceRepository() = default;
    CVOPTScoutInfoSOPInstanceRepository(const CVOPTScoutInfoSOPInstanceRepository& other);
    CVOPTScoutInfoSOPInstanceRepository& operator=(const CVOPTScoutInfoSOPInstanceRepository& other);
    ~CVOPTScoutInfoSOPInstanceRepository();

    int GetReferencedFrameNumber() const { return m_nReferencedFrameNumber; }
    void SetReferencedFrameNumber(int number) { m_nReferencedFrameNumber = number; }
    // Every scout info once, in the order set (a replaced one moves to the end).
    const std::vector<CVOPTScoutInfo*>& GetAllScoutInfo() const { return m_all; }
    int GetCount() const { return static_cast<int>(m_images.size()); }

    // Replaces a scout info of the same image and frame; 0 for a null text or location or
    // a frame number of 0 or below.
    int Set(LPCWSTR sopInstanceUID, int frameNumber, const CVOphthalmicFrameLocation* location);
    const FrameMap* Lookup(LPCWSTR sopInstanceUID) const;
    CVOPTScoutInfo* Lookup(LPCWSTR sopInstanceUID, int frameNumber) const;
    int Remove(LPCWSTR sopInstanceUID);
    int Remove(LPCWSTR sopInstanceUID, int frameNumber);
    void RemoveAll();

private:
    void Drop(const CVOPTScoutInfo* info);

    int m_nReferencedFrameNumber = -1;
    std::unordered_map<std::wstring, FrameMap> m_images;
    std::vector<CVOPTScoutInfo*> m_all;
};
