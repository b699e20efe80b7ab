// The library's own resource module: its string table ("Res/Feyrun" beside the program).
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/CString.h"
#include "ui/WinDef.h"

class FEYRUN_EXPORT FeyrunLibrary {
public:
    static HINSTANCE GetModule();
    // The text of the library's string id; the English text when no table is found.
    static CString GetString(UINT id);
};

constexpr UINT IDS_FEYRUN_CLONE_NOT_OPENED = 1;
constexpr UINT IDS_FEYRUN_ALLOC_FAILED = 2;
constexpr UINT IDS_FEYRUN_TEMP_FAILED = 3;
