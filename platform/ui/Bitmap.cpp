/*
 * Creates compatible bitmaps and loads bitmap resources for CBitmap, attaching each resulting GDI
 * handle to the object.
 */
#include "ui/Bitmap.h"

#include "ui/DC.h"
#include "ui/ResourceModule.h"

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, w, h));
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCEW(id));
}

BOOL CBitmap::LoadBitmap(LPCWSTR name)
{
    return Attach(::LoadBitmapW(AfxFindResourceHandle(name, nullptr), name));
}
