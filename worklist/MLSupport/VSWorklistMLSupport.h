// The study list's language texts: each text by its number, in English. The dialogs that use
// a text bring its entry with them.
#pragma once

#include "MLSupport/MLSupportExport.h"
#include "base/CString.h"

class MARNOC_MLSUPPORT_EXPORT CVSWorklistMLSupport {
public:
    static int LoadStringTable();
    // Tolerates a call while nothing is loaded.
    static int UnloadStringTable();
    static int IsStringTableLoaded();
    // Empty for an id without text or while the table is not loaded.
    static CString GetString(UINT id);
};
