// The demo's themed elements: a registry filled from the demo's bitmap library, drawn into
// the lower left of the client area.
#pragma once

#include "Wendril/EXResMngr.h"

class CDC;

class CThemedPanel {
public:
    // Places in client coordinates, for the screenshot test.
    static constexpr RECT kNormalFace{10, 150, 130, 180};
    static constexpr RECT kHoverFace{140, 150, 260, 180};
    static constexpr RECT kIconArea{140, 190, 170, 220};
    static constexpr RECT kTileStrip{180, 190, 250, 200};
    static constexpr POINT kGripAt{215, 215};
    static constexpr RECT kTurnedText{262, 150, 290, 230};

    // Fills the registry; false when the bitmap library cannot be found.
    bool Init();
    void Paint(CDC& dc);

private:
    CEXResMngr m_mngr;
};
