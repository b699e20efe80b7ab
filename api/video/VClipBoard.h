// View images on the desktop clipboard. The class keeps nothing itself: every operation is static
// and works on the window layer's clipboard.
#pragma once

#include "api/framework/CorbantExport.h"

class CVDib;

class CORBANT_EXPORT CVClipBoard {
public:
    virtual ~CVClipBoard();

    // Whether images may be copied now: always 1.
    static int CanClipBoardCopy();
    // Replaces the clipboard's content by a device copy of the bitmap; 1, or 0 for a null,
    // empty or compressed bitmap or when the clipboard cannot be opened.
    static int AddDIB(CVDib* dib);
};
