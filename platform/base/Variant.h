// Automation variants, with the few value types the layers above need.
#pragma once

#include "base/BaseExport.h"
#include "base/Bstr.h"
#include "base/ComError.h"

using VARTYPE = USHORT;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_BOOL = 11,
};

struct VARIANT {
    VARTYPE vt;
    union {
        LONG lVal;
        SHORT iVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
    };
};

PLATFORM_BASE_EXPORT void VariantInit(VARIANT* variant);
// Frees what the variant owns (its system string) and leaves it empty.
PLATFORM_BASE_EXPORT HRESULT VariantClear(VARIANT* variant);
