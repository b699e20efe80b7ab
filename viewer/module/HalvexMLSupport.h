// The string table of the viewer shell library: its language texts by number.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVHalvexMLSupport {
public:
    // The text of that id; empty for an id without text.
    static CString GetString(unsigned int id);
};
