// The bitmaps built into this library (the colour picker's button frames), registered as the
// resource module "Gorvane.dll" on first use.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "ui/WinDef.h"

class CBitmap;

class GORVANE_EXPORT CVGorvaneBitmaps {
public:
    static constexpr const wchar_t* kModuleName = L"Gorvane.dll";

    // The resource module's handle; its bitmaps are registered at the first call.
    static HINSTANCE Module();
    // Bitmap id of the module; false when it has none of that id.
    static bool Load(CBitmap& bitmap, unsigned int id);
};
