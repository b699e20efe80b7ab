// The descriptions the layout parameter keeps per image set and per viewer frame.
#pragma once

#include "base/CString.h"
#include "viewer/viewmodel/LayoutPresetInfo.h"

struct _IMAGESETINFO {
    CString Name = L"1 X 1";
    CString DedicatedSOLName;
    int Crosslink = 0;
    int CombineSeries = 0;
    int Reserved = 0; // copied with the record, read by nobody here
    _DSPRESETINFO OrginPreset;
};

struct _MONITORSETINFO {
    CString Layout;
    CString LayoutExtra;
    CString LayoutTexts[3];
    int LayoutValue = 0;
};

// GetParam 1033's output: the caller's room for the matching panes and how many were written.
struct _WINDOWPANE_ARRAY {
    struct _WINDOWPANE_INFO* Panes = nullptr;
    int Room = 0;
    int Count = 0;
};
