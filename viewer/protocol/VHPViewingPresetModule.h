// The viewing-preset module of a hanging protocol: carried with it, holding nothing.
#pragma once

#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVHPViewingPresetModule {
public:
    CVHPViewingPresetModule() = default;
    virtual ~CVHPViewingPresetModule() = default;
};
