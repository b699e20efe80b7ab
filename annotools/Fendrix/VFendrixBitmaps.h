// The bitmaps built into this library (the memo's notepad icons, the marking dialog's trash
// boxes, the auto-scroll anchor), registered as the resource module "Fendrix.dll" on first use.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "ui/WinDef.h"

class CBitmap;

class FENDRIX_EXPORT CVFendrixBitmaps {
public:
    static constexpr const wchar_t* kModuleName = L"Fendrix.dll";
    static constexpr unsigned int kNotepad = 1070, kNotepadLarge = 1071, kScrollAnchor = 1075;
    static constexpr unsigned int kTrashLarge = 1092, kTrash = 1093, kTrashMedium = 1094;

    static HINSTANCE Module();
    // false when the module has no bitmap of that id.
    static bool Load(CBitmap& bitmap, unsigned int id);
};
