// The string table of the imaging library: its language texts by number.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"

class CORBANT_EXPORT CVAPIMLSupport {
public:
    static int LoadStringTable();
    static void UnloadStringTable();
    static int IsStringTableLoaded();
    // The text of that id; empty for an id without text or while the table is not loaded.
    static CString GetString(unsigned int id);
};
