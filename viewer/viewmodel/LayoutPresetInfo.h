// The preset records of the layout parameter: image-set grids in thousandths of a frame,
// display-set divisions in hundredths of an image set, and fixed layouts of study types.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

#include <vector>

struct _ISPRESETINFO {
    CString Name;
    std::vector<RECT> Cells;
    int Rows = 1;
    int Columns = 1;
    int CellRows = 1;
    int CellColumns = 1;
};

struct _DSPRESETINFO {
    std::vector<RECT> Cells;
    std::vector<CString> CellFUNames;
    CString Name;
};

struct _ENHANCED_DICOM_INFO {
    CString StudyType;
    CString ISLayout;
    CString DSLayout;
};
