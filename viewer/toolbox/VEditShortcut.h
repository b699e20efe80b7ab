// The shortcut edit control's text of a key-map key code; the control itself comes with the
// hot-key option page.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVEditShortcut {
public:
    // A modifier prefix ("Shift + ", "Ctrl + ", "Alt + ") by the high word, then the key's
    // name by the low word.
    static CString KeyCodeToText(UINT keyCode);
};
