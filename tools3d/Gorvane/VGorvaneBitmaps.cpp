/*
 * Registers the library's bitmaps as a resource module once, on first demand, and loads single
 * ones from it by id.
 */
#include "Gorvane/VGorvaneBitmaps.h"

#include "ui/Bitmap.h"
#include "ui/ResourceModule.h"

#include <cstddef>

const ResourceBitmap* GorvaneBitmaps(std::size_t* count);

HINSTANCE CVGorvaneBitmaps::Module()
{
    static const HINSTANCE module = [] {
        std::size_t count = 0;
        const ResourceBitmap* bitmaps = GorvaneBitmaps(&count);
        return AfxRegisterResourceModule(kModuleName, bitmaps, count);
    }();
    return module;
}

bool CVGorvaneBitmaps::Load(CBitmap& bitmap, unsigned int id)
{
    // Frees the old bitmap first, since Attach would overwrite its handle.
    bitmap.DeleteObject();
    return bitmap.Attach(::LoadBitmapW(Module(), MAKEINTRESOURCEW(id))) != FALSE;
}
