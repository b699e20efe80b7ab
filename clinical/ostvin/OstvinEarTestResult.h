// One frequency of a pure-tone test: thresholds by air and bone with their masking levels and
// a sound-field threshold, all as texts.
#pragma once

#include "ostvin/OstvinExport.h"

#include "base/Bstr.h"

class OSTVIN_EXPORT OstvinEarTestResult {
public:
    OstvinEarTestResult() = default;
    OstvinEarTestResult(const OstvinEarTestResult&) = default;
    OstvinEarTestResult& operator=(const OstvinEarTestResult&) = default;
    virtual ~OstvinEarTestResult();
    void Clear();

    _bstr_t Hz;
    _bstr_t AC;
    _bstr_t ACMasking;
    _bstr_t BC;
    _bstr_t BCMasking;
    _bstr_t SoundField;
};
