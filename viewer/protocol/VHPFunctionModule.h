// The specified-function module of a hanging protocol: carried with it, holding nothing.
#pragma once

#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVHPSpecifiedFunctionModule {
public:
    CVHPSpecifiedFunctionModule() = default;
    virtual ~CVHPSpecifiedFunctionModule() = default;
};
