// The display-set preset that splits a monitor into virtual monitors filled with related
// exams: one exam selector and one modality filter per new virtual monitor.
#pragma once

#include "base/CString.h"

#include <vector>

struct _SPLITPRESETINFO {
    CString Name;
    std::vector<CString> Names;
    // 0 the current exam, n > 0 the n-th older related exam, n < 0 the n-th newer one.
    std::vector<int> Selectors;
    // A modality the chosen exam must contain; empty for any.
    std::vector<CString> Filters;
};
