// The record of one tool button as the tool button registry keeps it, and one caption of a
// tool group.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

struct _BUTTON_INFO {
    CString Group;
    // The earlier names of three fields stay for callers outside this folder.
    union {
        UINT CommandID = 0; // also the control id of the button window
        UINT buttonId;
    };
    void* Bitmap = nullptr;      // the image strip at normal size
    void* BitmapLarge = nullptr; // the large strip; null when the module loaded none
    int ImageIndex = 0;          // the button's column in the strips
    union {
        DWORD Style = 0; // window style of the button control
        DWORD style;
    };
    DWORD ImageMask = 0; // state images of the strip: 0x01 normal, 0x02 pressed, 0x04 hilite,
                         // 0x08 disabled, 0x10 left button down
    int State = 1;
    CString Caption;
    CString moduleFileName; // the owning module's file name, "Halvex.dll" or "libplimsor.so"
    union {
        UINT ActionID = 0; // the key-map action bound to the command, 0 for none
        UINT stateId;
    };
};

struct _TOOLSCAPTION {
    int Order = 0;
    CString Caption;
};
