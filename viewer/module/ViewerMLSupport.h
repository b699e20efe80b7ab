// The string table of the viewer library: its language texts by number.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVViewerMLSupport {
public:
    static int LoadStringTable();
    static void UnloadStringTable();
    static int IsStringTableLoaded();
    // The text of that id; empty for an id without text or while the table is not loaded.
    static CString GetString(unsigned int id);
};
