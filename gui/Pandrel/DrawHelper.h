// Bitmap loading and tiling for the older theme elements. Bitmaps are not kept: each draw
// loads its bitmap from the skin module, draws and deletes it. A skin module named by a bare
// file name is looked for in the program's folder only, loaded once per name and released
// when the library unloads.
#pragma once

#include "Pandrel/PandrelExport.h"
#include "base/CString.h"
#include "ui/Rect.h"

class CBitmap;
class CDC;

namespace pandrel {

class PANDREL_EXPORT CDrawHelper {
public:
    CDrawHelper() = default;
    CDrawHelper(const CDrawHelper&) = default;
    CDrawHelper& operator=(const CDrawHelper&) = default;
    virtual ~CDrawHelper() = default;

    // Nonzero when the bitmap of that id was found in the module (the current resource module
    // for the search) and loaded into the bitmap object; on failure the object holds nothing.
    BOOL LoadBitmapW(const CString& moduleName, UINT id, CBitmap* bitmap) const;
    static void DeleteBitmap(CBitmap** bitmap);

    // The whole source rectangle tiled over the area from its top left, the last tiles cut
    // at the area's edges (a cut tile receives the whole source squeezed into it).
    static int DrawUnitImageToArea(CDC* dc, const CRect& area, CBitmap* bitmap, const CRect& source, COLORREF mask);
    // Nine parts: corners at their size, edges and middle tiled; empty parts are left out.
    static int DrawImageToArea(CDC* dc, const CRect& area, CBitmap* bitmap, int left, int centre, int right, int top,
                               int middle, int bottom, COLORREF mask, CPoint origin);
};

} // namespace pandrel
