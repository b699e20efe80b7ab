// One item of a toolbox: the command id of a button and the library whose buttons hold it.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

struct _TOOLBOXITEM {
    UINT buttonId = 0;
    CString moduleFileName;
};
