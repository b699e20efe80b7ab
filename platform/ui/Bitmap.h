/*
 * Wraps the GDI bitmap functions around the handle kept by the base class. The creating and
 * loading calls pass a new handle to Attach and return its result, while the bit and info calls
 * work on the handle already held.
 */
#pragma once

#include "ui/GdiObject.h"
#include "ui/ResourceModule.h"
#include "ui/Size.h"
#include "ui/UiExport.h"

#include <utility>

class CDC;

class PLATFORM_UI_EXPORT CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits)
    {
        return Attach(::CreateBitmap(w, h, planes, bpp, bits));
    }
    BOOL CreateBitmapIndirect(const BITMAP* bm)
    {
        // The row width in bmWidthBytes is not passed on, so the bits must have the row layout
        // CreateBitmap expects.
        return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : FALSE;
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int w, int h);
    BOOL CreateDiscardableBitmap(CDC* dc, int w, int h) { return CreateCompatibleBitmap(dc, w, h); }
    // A bitmap resource of the current resource module.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCWSTR name);
    int GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out); }
    DWORD SetBitmapBits(DWORD size, const void* bits) { return static_cast<DWORD>(::SetBitmapBits(*this, size, bits)); }
    DWORD GetBitmapBits(DWORD size, void* bits) const { return static_cast<DWORD>(::GetBitmapBits(*this, static_cast<LONG>(size), bits)); }
    // Returns the previous dimension. The value lives in this object alone and is not handed to
    // GDI.
    CSize SetBitmapDimension(int w, int h) { return std::exchange(m_dimension, CSize(w, h)); }
    CSize GetBitmapDimension() const { return m_dimension; }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP h) { return TempFor<CBitmap>(h); }

private:
    CSize m_dimension;
};
