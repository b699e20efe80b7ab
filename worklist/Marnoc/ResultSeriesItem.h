// One series of the study list's catalogue, owning its instances.
#pragma once

#include "Marnoc/ResultInstItem.h"
#include "base/CString.h"

#include <memory>
#include <vector>

class CResultSeriesItem {
public:
    CString strSeriesInstanceUID;
    CString strSeriesNo;
    CString strModality;
    CString strSeriesDesc;
    int nSeriesKey = 0;
    std::vector<std::unique_ptr<CResultInstItem>> instances;
};
