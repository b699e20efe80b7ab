/*
 * Resets, copies and compares the keys by which modality tables are told apart.
 */
#include "api/instance/LMlutKey.h"

void CLMlutKey::Clear()
{
    *this = CLMlutKey();
}

void CLMlutKey::CopyFrom(const CLMlutKey& source)
{
    if (this != &source)
        *this = source;
}

bool CLMlutKey::Equals(const CLMlutKey& other) const
{
    // The doubles are compared exactly, so a key with a NaN slope or intercept does not equal even
    // itself.
    return m_nPixelRepresentation == other.m_nPixelRepresentation && m_nBitsAllocated == other.m_nBitsAllocated &&
           m_dRescaleIntercept == other.m_dRescaleIntercept && m_dRescaleSlope == other.m_dRescaleSlope &&
           m_nLutCount == other.m_nLutCount && m_nLutBits == other.m_nLutBits &&
           m_nFirstMapped == other.m_nFirstMapped && m_bRescaleOutsideTable == other.m_bRescaleOutsideTable &&
           m_lutData == other.m_lutData;
}
