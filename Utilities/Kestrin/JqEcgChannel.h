// One channel of the waveform's first multiplex group, as the Channel Definition Sequence
// gives it. The values stay texts: the view decides how to scale.
#pragma once

#include "base/CString.h"

struct JqEcgChannel {
    int bAbsent = 1;
    CString strSensitivity;          // (003A,0210)
    CString strCorrectionFactor;     // (003A,0212)
    CString strBaseline;             // (003A,0213)
    CString strTimeSkew;             // (003A,0214)
    CString strSampleSkew;           // (003A,0215)
    CString strBitsStored;           // (003A,021A)
    CString strFilterLow;            // (003A,0220)
    CString strFilterHigh;           // (003A,0221)
    CString strSourceCodeValue;      // Channel Source Sequence, item 1
    CString strSourceDesignator;
    CString strSourceVersion;
    CString strSourceMeaning;        // the channel's label
    CString strUnitsCodeValue;       // Channel Sensitivity Units Sequence, item 1
    CString strUnitsDesignator;
    CString strUnitsVersion;
    CString strUnitsMeaning;

    void Clear() { *this = JqEcgChannel(); }
};
