// Texts and view images on the desktop clipboard. Images are scaled, and made grey when asked,
// by the configuration's clipboard settings (by a ratio or to a width). The class keeps nothing
// itself: every operation is static.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/WinDef.h"

class CBitmap;
class CVDib;
class CVDisplay;

class CORBANT_EXPORT CVClipBoard {
public:
    virtual ~CVClipBoard();

    // Whether images may be copied now: always 1.
    static int CanClipBoardCopy();
    // Replaces the clipboard's content by the text, as Unicode; 1 or 0.
    static int AddText(CString text);
    // Replaces the clipboard's content by a device copy of the bitmap scaled by the settings
    // (the caller's bitmap stays as it was); 1, or 0 for a null, empty or compressed bitmap or
    // when the clipboard cannot take it.
    static int AddDIB(CVDib* dib);
    // Replaces the clipboard's content by a scaled copy of the bitmap (the caller keeps its
    // bitmap); 1, or 0 for a null or empty bitmap or when the clipboard cannot take it.
    static int AddDDB(CBitmap* bitmap);
    // A new device bitmap: the bitmap scaled, and grey when asked; null for an empty bitmap.
    static HBITMAP ApplySetting(CBitmap* bitmap);
    // Scales the bitmap in place, and makes it grey when asked; 1, or 0 on failure.
    static int ApplySetting(CVDib* dib);
    // Has the layout manager capture the image set (2), the monitor (4) or all screens (5) and
    // puts the picture on the clipboard; 1, or 0 for another type or without a display.
    static int Capture(int type, CVDisplay* display);
};
