// Whether the library started its drawing layer when it was loaded.
#pragma once

#include "gdi/TolvaskExport.h"

class TOLVASK_EXPORT TolvaskLibrary {
public:
    static int IsStarted();
};
