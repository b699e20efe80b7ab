// The library's own module, whose resources hold the audiometry template.
#pragma once

#include "ostvin/OstvinExport.h"

#include "base/Module.h"

class OSTVIN_EXPORT OstvinLibrary {
public:
    static HINSTANCE GetResourceModule();
};
