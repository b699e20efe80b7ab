// The cell of a demographic grid that an edit starts on: the grid's current cell, its text and
// tag, and the entry of the corner's field list it shows (the list fills the grid row by row).
#pragma once

#include "api/config/DcmFieldInfo.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstdint>
#include <vector>

class CEXSimpleGrid;

struct CORBANT_EXPORT SDemographicCell {
    // False without a list or for a cell outside it.
    bool Read(CEXSimpleGrid& grid, std::vector<SDcmFieldInfo>* list);

    int row = -1;
    int col = -1;
    SDcmFieldInfo* entry = nullptr;
    CString name;
    std::uint32_t tag = 0;
};
