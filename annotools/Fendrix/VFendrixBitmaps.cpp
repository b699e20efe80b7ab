/*
 * Registers the built-in bitmap table as a resource module once, through a static initialised on
 * first call, and loads bitmaps from that module by id.
 */
#include "Fendrix/VFendrixBitmaps.h"

#include "ui/Bitmap.h"
#include "ui/ResourceModule.h"

#include <cstddef>

const ResourceBitmap* FendrixBitmaps(std::size_t* count);

HINSTANCE CVFendrixBitmaps::Module()
{
    static const HINSTANCE module = [] {
        std::size_t count = 0;
        const ResourceBitmap* bitmaps = FendrixBitmaps(&count);
        return AfxRegisterResourceModule(kModuleName, bitmaps, count);
    }();
    return module;
}

bool CVFendrixBitmaps::Load(CBitmap& bitmap, unsigned int id)
{
    // Drops the old handle first, so a reused object can take a new one.
    bitmap.DeleteObject();
    return bitmap.Attach(::LoadBitmapW(Module(), MAKEINTRESOURCEW(id))) != FALSE;
}
