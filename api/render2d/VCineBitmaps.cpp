/*
 * Loads the cine bar pictures from a resource module that the first call of Module registers from
 * a built-in bitmap table.
 */
#include "api/render2d/VCineBitmaps.h"

#include "ui/Bitmap.h"
#include "ui/ResourceModule.h"

#include <cstddef>

const ResourceBitmap* CorbantCineBitmaps(std::size_t* count);

HINSTANCE CVCineBitmaps::Module()
{
    static const HINSTANCE module = [] {
        std::size_t count = 0;
        const ResourceBitmap* bitmaps = CorbantCineBitmaps(&count);
        return AfxRegisterResourceModule(L"Corbant.dll", bitmaps, count);
    }();
    return module;
}

bool CVCineBitmaps::Load(CBitmap& bitmap, UINT id)
{
    // Whatever bitmap held before is gone, even when the load that follows fails.
    bitmap.DeleteObject();
    return bitmap.Attach(::LoadBitmapW(Module(), MAKEINTRESOURCEW(id))) != FALSE;
}
