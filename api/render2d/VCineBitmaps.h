// The button pictures of the cine bars, drawn by the project's bitmap script and kept in the
// imaging library's own resource module.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/WinDef.h"

class CBitmap;

class CORBANT_EXPORT CVCineBitmaps {
public:
    struct Strip {
        UINT normal;
        UINT pressed;
        UINT hover;
    };
    // Eight pictures of one button width each (first ... record); below ratio 160 or above.
    static Strip SmallStrips(bool large) { return large ? Strip{30049, 30052, 30047} : Strip{30003, 30006, 30000}; }
    // One picture two wide buttons wide (DICOM save on the left, capture on the right).
    static Strip WideStrips(bool large) { return large ? Strip{30041, 30044, 30038} : Strip{30010, 30008, 30009}; }
    // The library's resource module, registered on first use.
    static HINSTANCE Module();
    // Loads the picture into bitmap; false when the module has none.
    static bool Load(CBitmap& bitmap, UINT id);
};
