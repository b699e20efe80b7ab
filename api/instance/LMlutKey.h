// The description of one modality transform: what the process-wide modality table was built
// for, compared before a table is reused.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/Types.h"

#include <vector>

class CORBANT_EXPORT CLMlutKey {
public:
    void Clear();
    void CopyFrom(const CLMlutKey& source);
    // Every member, the Modality LUT's entries included: two tables with the same
    // descriptor and different data are different transforms.
    bool Equals(const CLMlutKey& other) const;

    int m_nPixelRepresentation = 0;
    int m_nBitsAllocated = 0;
    double m_dRescaleIntercept = 0.0;
    double m_dRescaleSlope = 0.0;
    std::vector<WORD> m_lutData;  // the Modality LUT's entries; empty without one
    WORD m_nLutCount = 0;         // entries as the descriptor gives them; 0 means 65536
    WORD m_nLutBits = 0;
    int m_nFirstMapped = 0;
    int m_bRescaleOutsideTable = 0;
};
