// Regions: rectangles, ellipses and polygons combined as Windows does, kept as Qt regions.
#include "ui/detail/GdiState.h"

#include <QPainterPath>
#include <QPolygon>

using namespace ui::detail;

namespace {

// Passes ownership of the new object to AddGdi; whoever receives the handle frees it with
// DeleteObject, as FrameRgn does.
HRGN NewRegion(const QRegion& r)
{
    auto o = std::make_unique<RgnObj>();
    o->region = r;
    return static_cast<HRGN>(AddGdi(std::move(o)));
}

int TypeOf(const QRegion& r)
{
    // Tested first, since an empty region has no rectangles and would otherwise come out as
    // COMPLEXREGION.
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return NewRegion(QRegion(Box(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return NewRegion(QRegion(Box(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh)
{
    QPainterPath path;
    // ew and eh are the full width and height of the corner ellipse, while Qt takes radii;
    // dividing by 2.0 keeps half pixels, so 5 gives 2.5.
    path.addRoundedRect(QRectF(Box(left, top, right, bottom)), ew / 2.0, eh / 2.0);
    return NewRegion(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // Null points or a negative count fail with null, while 0 or 1 points give a valid handle to
    // an empty region.
    if (!points || count < 2) return count >= 0 && points ? NewRegion(QRegion()) : nullptr;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    return NewRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons < 0) return nullptr;
    QRegion all;
    // Runs on across the polygons, because their points lie one after another: counts of 3 and 4
    // use points 0 to 2, then 3 to 6.
    int at = 0;
    for (int p = 0; p < polygons; ++p) {
        QPolygon poly;
        for (int i = 0; i < counts[p]; ++i, ++at) poly << QPoint(points[at].x, points[at].y);
        all ^= QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    return NewRegion(all);
}

// dest must already be a region; its content is replaced and its handle stays the same. The result
// is built before it is stored, so dest may also be a or b. b may be null only for RGN_COPY, and
// an unknown mode leaves dest unchanged.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    RgnObj* d = FindRgn(dest);
    RgnObj* ra = FindRgn(a);
    RgnObj* rb = FindRgn(b);
    if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR;
    switch (mode) {
    case RGN_AND: d->region = ra->region & rb->region; break;
    case RGN_OR: d->region = ra->region | rb->region; break;
    case RGN_XOR: d->region = ra->region ^ rb->region; break;
    case RGN_DIFF: d->region = ra->region - rb->region; break;
    case RGN_COPY: d->region = ra->region; break;
    default: return ERROR;
    }
    return TypeOf(d->region);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    RgnObj* r = FindRgn(region);
    if (!r) return FALSE;
    r->region = QRegion(Box(left, top, right, bottom));
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    RgnObj* r = FindRgn(region);
    if (!r) return ERROR;
    r->region.translate(dx, dy);
    return TypeOf(r->region);
}

int GetRgnBox(HRGN region, RECT* out)
{
    RgnObj* r = FindRgn(region);
    if (!r || !out) return ERROR;
    // QRect's right() and bottom() name the last pixel inside, while RECT's edges are exclusive,
    // hence the + 1 below: a region covering x 10 to 19 has right() 19 and gives 20.
    const QRect b = r->region.boundingRect();
    *out = r->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return TypeOf(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    RgnObj* r = FindRgn(region);
    return r && r->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    RgnObj* r = FindRgn(region);
    if (!r || !rect) return FALSE;
    // Any overlap is enough; the rectangle need not lie wholly inside the region.
    return r->region.intersects(Box(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    RgnObj* ra = FindRgn(a);
    RgnObj* rb = FindRgn(b);
    if (!ra || !rb) return ERROR;
    return ra->region == rb->region ? TRUE : FALSE;
}

namespace {

// A null brush paints white, which suits InvertRgn because its mode ignores the source colour.
BOOL FillRegionWith(HDC dc, HRGN region, const QBrush* brush, QPainter::CompositionMode mode)
{
    DcObj* d = FindDc(dc);
    RgnObj* r = FindRgn(region);
    if (!d || !r) return FALSE;
    DcPainter p(*d);
    if (!p.Ok()) return FALSE;
    // Regions are in logical units here, as the region functions of Windows take them.
    p.P().setCompositionMode(mode);
    // The rectangles of a QRegion do not overlap, so each pixel is painted once; a second pass
    // over a pixel would undo an inversion.
    for (const QRect& rect : r->region) p.P().fillRect(rect, brush ? *brush : QBrush(Qt::white));
    p.Touched(r->region.boundingRect());
    return TRUE;
}

}  // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    DcObj* d = FindDc(dc);
    BrushObj* b = FindBrush(brush);
    if (!d || !b) return FALSE;
    const QBrush qb = MakeQBrush(*d, b);
    return FillRegionWith(dc, region, &qb, QPainter::CompositionMode_Source);
}

BOOL PaintRgn(HDC dc, HRGN region)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    const QBrush qb = MakeQBrush(*d, FindBrush(d->a.brush));
    // Uses the DC's own brush and its rop2 mode, where FillRgn takes a given brush and overwrites.
    return FillRegionWith(dc, region, &qb, Rop2Mode(d->a.rop2));
}

BOOL InvertRgn(HDC dc, HRGN region)
{
    return FillRegionWith(dc, region, nullptr, QPainter::RasterOp_NotDestination);
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int w, int h)
{
    RgnObj* r = FindRgn(region);
    if (!r || w < 0 || h < 0) return FALSE;
    // The frame is the region less the region shrunk by w and h.
    QRegion inner = r->region;
    // Each of the four steps keeps the pixels whose neighbour w or h away on one side is in the
    // region too. For 0,0,10,10 with w 2 and h 1, inner ends as 2,1,8,9.
    inner &= r->region.translated(w, 0);
    inner &= r->region.translated(-w, 0);
    inner &= r->region.translated(0, h);
    inner &= r->region.translated(0, -h);
    HRGN frame = NewRegion(r->region - inner);
    const BOOL ok = FillRgn(dc, frame, brush);
    // The frame is a temporary handle, deleted whether or not the fill worked.
    DeleteObject(frame);
    return ok;
}
