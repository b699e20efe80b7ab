// The string table of the 2D view plug-in: its captions, tooltips and messages by number.
#pragma once

#include "base/CString.h"

class CV2DMLSupport {
public:
    static int LoadStringTable();
    static void UnloadStringTable();
    static int IsStringTableLoaded();
    // The text of that id; empty for an id without text or while the table is not loaded.
    static CString GetString(unsigned int id);
};
