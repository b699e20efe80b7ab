// View images on the desktop clipboard. The class keeps nothing itself: every operation is static
// and works on the window layer's clipboard.
#pragma once

#include "api/framework/CorbantExport.h"

class CBitmap;
class CVDib;
class CVDisplay;

class CORBANT_EXPORT CVClipBoard {
public:
    virtual ~CVClipBoard();

    // Whether images may be copied now: always 1.
    static int CanClipBoardCopy();
    // Replaces the clipboard's content by a device copy of the bitmap; 1, or 0 for a null,
    // empty or compressed bitmap or when the clipboard cannot be opened.
    static int AddDIB(CVDib* dib);
    // Replaces the clipboard's content by the bitmap, which the clipboard takes over (the
    // CBitmap is left empty); 1, or 0 for a null or empty bitmap or when it was not taken.
    static int AddDDB(CBitmap* bitmap);
    // Has the layout manager capture the image set (2), the monitor (4) or all screens (5) and
    // puts the picture on the clipboard; 1, or 0 for another type or without a display.
    static int Capture(int type, CVDisplay* display);
};
