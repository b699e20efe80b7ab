// A referenced image: its UIDs, the 1-based frame numbers and the segment number it names.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/instance/VSOPInstanceReference.h"

#include <vector>

class CORBANT_EXPORT CVImageSOPInstanceReference {
public:
    const CVSOPInstanceReference& GetSOPInstanceReference() const { return m_reference; }
    CVSOPInstanceReference& GetSOPInstanceReference() { return m_reference; }
    void SetSOPInstanceReference(const CVSOPInstanceReference& reference) { m_reference = reference; }
    const std::vector<int>& GetReferencedFrameNumbers() const { return m_frameNumbers; }
    int GetReferencedFrameNumberCount() const { return static_cast<int>(m_frameNumbers.size()); }
    // 1 and the number for 0 <= index < count, else 0.
    int GetReferencedFrameNumber(int index, int* number) const;
    // Numbers of 0 and below are refused (0).
    int AddReferencedFrameNumber(int number);
    int GetReferencedSegmentNumber() const { return m_nSegmentNumber; }
    void SetReferencedSegmentNumber(int number) { m_nSegmentNumber = number; }

private:
    CVSOPInstanceReference m_reference;
    std::vector<int> m_frameNumbers;
    int m_nSegmentNumber = -1;
};
