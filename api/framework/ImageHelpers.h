// Resampling helpers on packed 8-bit (and 16-bit grey) pictures, rows without padding.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/Types.h"

// Enlarges an 8-bit grey picture w x h by an integer factor into dst (w*factor x h*factor).
CORBANT_EXPORT void Zoom(unsigned char* src, int w, int h, unsigned char* dst, int factor);
// Resizes sw x sh into dw x dh: type 1 grey 8-bit, 2 grey 16-bit, 3 RGB, else BGRA.
CORBANT_EXPORT void Zoom(unsigned char* src, int sw, int sh, unsigned char* dst, int dw, int dh, int type);
// Fills the dw x dh target (rows bottom-up) with the background and resizes the whole source
// into the rectangle x, y, w, h counted from the target's top; types 1 grey, 3 RGB, 4 BGRA,
// any other type does nothing. A rectangle outside the target leaves only the fill.
CORBANT_EXPORT void MakeThumb(unsigned char* src, int sw, int sh, unsigned char* dst, int dw, int dh, int x,
               int y, int w, int h, int type, COLORREF background);
// dst = a * round(alphaA * 255) / 255 + b * round(alphaB * 255) / 255 per channel of two BGRA
// pictures, saturated; 1 on success, 0 for missing pictures or an empty size.
CORBANT_EXPORT int AlphaComposite(unsigned char* a, unsigned char* b, unsigned char* dst, double alphaA,
                   double alphaB, SIZE size);
