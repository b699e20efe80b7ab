/*
 * Keeps a world transform and a graphics mode in each device context's state and converts between
 * XFORM and QTransform. The transform can be changed only in GM_ADVANCED, so SetGraphicsMode has
 * to come first, while reading it works in either mode. A failed call leaves the stored transform
 * as it was.
 */
#include "ui/WorldTransform.h"

#include "ui/detail/GdiState.h"

namespace world_transform {

// Both types multiply a point as a row vector, so the elements carry over in the same order
// without transposing.
QTransform FromXform(const XFORM& x)
{
    return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy);
}

XFORM ToXform(const QTransform& t)
{
    return XFORM{static_cast<float>(t.m11()), static_cast<float>(t.m12()), static_cast<float>(t.m21()),
                 static_cast<float>(t.m22()), static_cast<float>(t.dx()), static_cast<float>(t.dy())};
}

} // namespace world_transform

int SetGraphicsMode(HDC dc, int mode)
{
    ui::detail::DcObj* d = ui::detail::FindDc(dc);
    if (d == nullptr || (mode != GM_COMPATIBLE && mode != GM_ADVANCED))
        return 0;
    const int old = d->a.graphicsMode;
    d->a.graphicsMode = mode;
    if (mode == GM_COMPATIBLE)
        d->a.world.reset();
    return old;
}

int GetGraphicsMode(HDC dc)
{
    const ui::detail::DcObj* d = ui::detail::FindDc(dc);
    return d != nullptr ? d->a.graphicsMode : 0;
}

BOOL SetWorldTransform(HDC dc, const XFORM* xform)
{
    ui::detail::DcObj* d = ui::detail::FindDc(dc);
    if (d == nullptr || xform == nullptr || d->a.graphicsMode != GM_ADVANCED)
        return FALSE;
    const QTransform t = world_transform::FromXform(*xform);
    // A singular matrix, such as one with a zero scale, is refused, so the stored transform can be
    // inverted to map points back.
    if (!t.isInvertible())
        return FALSE;
    d->a.world = t;
    return TRUE;
}

BOOL GetWorldTransform(HDC dc, XFORM* xform)
{
    const ui::detail::DcObj* d = ui::detail::FindDc(dc);
    if (d == nullptr || xform == nullptr)
        return FALSE;
    *xform = world_transform::ToXform(d->a.world);
    return TRUE;
}

BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode)
{
    ui::detail::DcObj* d = ui::detail::FindDc(dc);
    if (d == nullptr || d->a.graphicsMode != GM_ADVANCED)
        return FALSE;
    // Identity is handled before the null check because it needs no matrix.
    if (mode == MWT_IDENTITY) {
        d->a.world.reset();
        return TRUE;
    }
    if (xform == nullptr)
        return FALSE;
    // With a stored shift of 10 and a new scale of 2, x = 3 becomes 16 by left multiplication and
    // 26 by right.
    const QTransform t = world_transform::FromXform(*xform);
    // Windows' left multiplication applies the new transform first.
    const QTransform combined = mode == MWT_LEFTMULTIPLY ? t * d->a.world : d->a.world * t;
    if ((mode != MWT_LEFTMULTIPLY && mode != MWT_RIGHTMULTIPLY) || !combined.isInvertible())
        return FALSE;
    d->a.world = combined;
    return TRUE;
}
