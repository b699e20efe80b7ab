// The frame theme of the viewer frame: the monitor set-up theme's painting.
#pragma once

#include "Ylvane/XMonitorSetFrmTheme.h"

class YLVANE_EXPORT CRUvorevFrmTheme : public CXMonitorSetFrmTheme {
public:
    CRUvorevFrmTheme() = default;
    explicit CRUvorevFrmTheme(int style) : CXMonitorSetFrmTheme(style) {}
};
