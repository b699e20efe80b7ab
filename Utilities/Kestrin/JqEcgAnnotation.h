// One kept item of the Waveform Annotation Sequence.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

#include <vector>

struct JqEcgAnnotation {
    int bAbsent = 1;
    CString strText;                 // (0070,0006)
    CString strNameCodeValue;        // Concept Name Code Sequence, item 1
    CString strNameDesignator;
    CString strNameVersion;
    CString strNameMeaning;
    CString strUnitsCodeValue;       // Measurement Units Code Sequence, item 1
    CString strUnitsDesignator;
    CString strUnitsVersion;
    CString strUnitsMeaning;
    CString strTemporalRangeType;    // (0040,A130)
    CString strNumericValues;        // (0040,A30A), values joined by one blank
    DWORD nRefGroup = 0;             // Referenced Waveform Channels, first value
    DWORD nRefChannel = 0;           // and second value
    // Referenced Sample Positions (UL), in file order; kept at full width.
    std::vector<DWORD> samplePositions;

    void Clear() { *this = JqEcgAnnotation(); }
};
