// The layout record the sender of the mammography layout commands (8400, 8403) shares with the
// mammography controller: one entry per cell and the grid's counts. The controller answers
// each cell's monitor, property text and rectangle from it.
#pragma once

#include "base/CString.h"

#include <vector>

struct _MAMMO_CELL_ENTRY {
    CString Name;
    // The fourth is the prior selector: 0 the exam, -100 the exam or its first matching related
    // exam, -200 the last matching older prior, n the n-th.
    int Values[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CString DescriptionPattern;
    CString RequestPattern;
};

struct _MAMMO_LAYOUT_RECORD {
    std::vector<_MAMMO_CELL_ENTRY> Cells;
    // The grid has Rows x Columns cells; the columns are shared out among the monitors used.
    int Rows = 1;
    int Columns = 1;
};
