// Baseline, smoothing and mains filters over one lead's 16-bit samples, in place. A caller
// decides when a lead is filtered: nothing in the engine applies them on its own.
#pragma once

#include "ecg/DraskenExport.h"

class DRASKEN_EXPORT VyxREFilter {
public:
    VyxREFilter() = default;
    VyxREFilter(const VyxREFilter&) = default;
    VyxREFilter& operator=(const VyxREFilter&) = default;
    ~VyxREFilter() = default;

    // Each returns 1 when it filtered and 0, the samples untouched, for an unknown type, no
    // samples or (notch) a sampling rate that is no rate. Outputs saturate to the 16-bit range.

    // Types 0, 1, 2: ever stronger baseline removal, run forward and backward (no delay).
    static int HighpassFilter(short* samples, int count, int type);
    // Types 0 (11 taps) and 1 (5 taps): causal smoothing.
    static int LowpassFilter(short* samples, int count, int type);
    // Type 0: a 60 Hz notch; the output runs two samples ahead of the input.
    static int NotchFilter(short* samples, int count, int type, int samplingRate);
};
