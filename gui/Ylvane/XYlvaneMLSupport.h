// The string table of the common GUI library: its language texts by number.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"

class YLVANE_EXPORT CXYlvaneMLSupport {
public:
    CXYlvaneMLSupport() = default;
    CXYlvaneMLSupport(const CXYlvaneMLSupport&) {}
    CXYlvaneMLSupport& operator=(const CXYlvaneMLSupport&) { return *this; }

    static int LoadStringTable();
    static int UnloadStringTable();
    static int IsStringTableLoaded();
    // The text of that id; empty for an id without text or while the table is not loaded.
    static CString GetString(unsigned int id);
};
