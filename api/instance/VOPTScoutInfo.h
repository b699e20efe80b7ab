// One ophthalmic tomography frame: its image, its 1-based frame number and where on a scout
// image it was taken.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/VOphthalmicFrameLocation.h"

class CORBANT_EXPORT CVOPTScoutInfo {
public:
    CVOPTScoutInfo() = default;
    CVOPTScoutInfo(const CVOPTScoutInfo&) = default;
    CVOPTScoutInfo& operator=(const CVOPTScoutInfo&) = default;
    CVOPTScoutInfo(const CString& sopInstanceUID, int frameNumber, const CVOphthalmicFrameLocation& location)
        : m_strSOPInstanceUID(sopInstanceUID), m_nFrameNumber(frameNumber), m_location(location)
    {
    }

    CString GetSOPInstanceUID() const { return m_strSOPInstanceUID; }
    // A null text is refused (0).
    int SetSOPInstanceUID(LPCWSTR uid);
    int GetFrameNumber() const { return m_nFrameNumber; }
    void SetFrameNumber(int number) { m_nFrameNumber = number; }
    const CVOphthalmicFrameLocation& GetOPTFrameLocation() const { return m_location; }
    void SetOPTFrameLocation(const CVOphthalmicFrameLocation& location) { m_location = location; }
    const CVImageSOPInstanceReference& GetImageSOPInstanceReference() const
    {
        return m_location.GetImageSOPInstanceReference();
    }

private:
    CString m_strSOPInstanceUID;
    int m_nFrameNumber = -1;
    CVOphthalmicFrameLocation m_location;
};
