// The shortcut box: an edit field that takes the next key combination pressed while it has the
// focus as a key-map key code and shows its text; a key without a text (a modifier alone,
// Escape, or a code beyond the keyboard's) leaves the box empty and the code 0; Alt alone changes
// nothing, since it is the prefix of the next key.
#pragma once

#include "Wendril/EXEdit.h"
#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVEditShortcut : public CEXEdit {
public:
    // Virtual keys run from 1 to 254.
    static constexpr UINT kLastKey = 254;
    static constexpr UINT kAltKey = 18;

    CVEditShortcut() = default;

    // A modifier prefix ("Shift + ", "Ctrl + ", "Alt + ") by the high word, then the key's
    // name by the low word.
    static CString KeyCodeToText(UINT keyCode);

    // Takes a pressed key with the modifiers held now, as the key dispatch reads them.
    void CaptureKey(UINT key, UINT repeat, UINT flags);
    // Takes a key code as it stands (the key map's packing).
    void SetKeyCode(UINT keyCode);
    UINT GetKeyCode() const { return m_nKeyCode; }
    // Empties the box and its code.
    void ClearShortcut();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_nKeyCode = 0;
};
