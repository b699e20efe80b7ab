/*
 * Wraps a region handle in a GDI object class whose methods forward to the global region
 * functions. The Create methods make a new handle and pass it to Attach; the others work on the
 * handle already held, so one of them, or another source of a handle, has to come first. The ::
 * prefix is needed throughout, since the methods hide the global functions of the same names.
 */
#pragma once

#include "ui/GdiObject.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h)
    {
        return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode)
    {
        return Attach(::CreatePolygonRgn(points, count, mode));
    }
    BOOL CreatePolyPolygonRgn(const POINT* points, const INT* counts, int n, int mode)
    {
        return Attach(::CreatePolyPolygonRgn(points, counts, n, mode));
    }
    /* Stores the result in this object's existing region and does not create one. A null b is
       accepted only with RGN_COPY. */
    int CombineRgn(const CRgn* a, const CRgn* b, int mode)
    {
        return ::CombineRgn(*this, a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                            b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
    }
    /* src is read unchecked, so it must not be null; this object needs a region of its own to copy
       into. */
    int CopyRgn(const CRgn* src) { return ::CombineRgn(*this, static_cast<HRGN>(src->m_hObject), nullptr, RGN_COPY); }
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
    void SetRectRgn(LPCRECT r) { ::SetRectRgn(*this, r->left, r->top, r->right, r->bottom); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(*this, p.x, p.y); }
    int GetRgnBox(LPRECT out) const { return ::GetRgnBox(*this, out); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
    BOOL RectInRegion(LPCRECT r) const { return ::RectInRegion(*this, r); }
    BOOL EqualRgn(const CRgn* o) const { return ::EqualRgn(*this, static_cast<HRGN>(o->m_hObject)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN h) { return TempFor<CRgn>(h); }
};
