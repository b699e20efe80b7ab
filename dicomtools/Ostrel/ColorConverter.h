// Per-pixel loops that bring the DICOM colour forms to interleaved 8-bit RGB, red first.
#pragma once

#include "Ostrel/OstrelExport.h"
#include "base/Types.h"

class OSTREL_EXPORT CColorConverter {
public:
    virtual ~CColorConverter() = default;

    // Every source byte v becomes (red[v], green[v], blue[v]).
    void LUTToRGB(const BYTE* src, BYTE* dst, int columns, int rows, const BYTE* red,
                  const BYTE* green, const BYTE* blue) const;
    // YBR_FULL, pixel-interleaved, or with the planar flag three planes Y, Cb, Cr.
    void YBRFullToRGB(const BYTE* src, BYTE* dst, int columns, int rows, BOOL planar) const;
    // YBR_FULL_422: Y1, Y2, Cb, Cr for every pair of pixels.
    void YBRFull422ToRGB(const BYTE* src, BYTE* dst, int columns, int rows) const;
    // YBR_PARTIAL_422 through the imaging layer's BT.601 4:2:2 conversion.
    void YBRPartial422ToRGB(const BYTE* src, BYTE* dst, int columns, int rows) const;
    // Three planes R, G, B to triplets.
    void PlanarRGBToRGB(const BYTE* src, BYTE* dst, int columns, int rows) const;
    // kind 0 LUTToRGB, 1 YBRFullToRGB, 2 YBRFull422ToRGB, 3 YBRPartial422ToRGB; nothing when
    // enabled is 0. Always TRUE.
    BOOL ConvertToRGB(const BYTE* src, BYTE* dst, int columns, int rows, int kind, BOOL enabled,
                      BOOL planar, const BYTE* red, const BYTE* green, const BYTE* blue) const;
};
