// The record of one window pane of a layout, in the order of the layout parameter's stored form.
#pragma once

#include "base/CString.h"

struct _WINDOWPANE_INFO {
    int Index = -1;           // pane id
    int ViewerFrmIndex = -1;  // monitor index
    int ImageSetIndex = -1;   // virtual-monitor index
    int DisplaySetIndex = -1;
    int CombinedIndex = 0;    // position inside its display set
    int CombinedNum = 1;      // panes of that display set
    // The pane's rectangle in fractions of the monitor: left, right, top, bottom. The stored
    // form constructs them as 0, 0, 1, 1; writers set all four.
    double Ratio[4] = {0.0, 0.0, 1.0, 1.0};
    int Show = 0;
    CString FUName;
    CString FUProperty;

    void SetRatio(double left, double right, double top, double bottom)
    {
        Ratio[0] = left;
        Ratio[1] = right;
        Ratio[2] = top;
        Ratio[3] = bottom;
    }
};
