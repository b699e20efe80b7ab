// One tool of a toolbox: the command id of a button inside its module, the position it was
// added at, and the file name (no folder) of the module that owns the button.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

struct _TOOLBOXITEM {
    UINT id = 0;
    int index = 0;
    CString module;
};
