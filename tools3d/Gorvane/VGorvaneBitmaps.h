// The bitmaps built into this library (the colour picker's button frames), registered as the
// resource module "Gorvane.dll" on first use.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "ui/WinDef.h"

class CBitmap;

class GORVANE_EXPORT CVGorvaneBitmaps {
public:
    static constexpr const wchar_t* kModuleName = L"Gorvane.dll";
    // The transfer-function editor's add-line and delete-line buttons, up and pressed.
    static constexpr unsigned int kOTFAddLine = 7014;
    static constexpr unsigned int kOTFAddLinePressed = 7015;
    static constexpr unsigned int kOTFDeleteLine = 7020;
    static constexpr unsigned int kOTFDeleteLinePressed = 7021;

    // The resource module's handle; its bitmaps are registered at the first call.
    static HINSTANCE Module();
    // Bitmap id of the module; false when it has none of that id.
    static bool Load(CBitmap& bitmap, unsigned int id);
};
