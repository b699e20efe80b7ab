// Lines, shapes, fills and pixels.
#include "ui/detail/GdiState.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ui::detail {

// Combines pen colour p with the covered colour d bit by bit, so the byte order of the channels
// does not matter. With R2_XORPEN, a white pen over 0x123456 gives 0xEDCBA9, and a second pass
// gives 0x123456 back. A mode not listed here acts as a plain copy of the pen.
COLORREF ApplyRop2(int rop2, COLORREF p, COLORREF d)
{
    COLORREF r;
    switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;
    }
    // The inverting modes also set the unused top byte: ~0 is 0xFFFFFFFF, which is CLR_INVALID.
    // The mask turns that into white, 0xFFFFFF.
    return r & 0xFFFFFF;
}

PixelWriter::PixelWriter(DcObj& dc) : m_dc(dc), m_target(TargetOf(dc))
{
    if (!m_target.bitmap) return;
    m_view = m_target.bitmap->View();
    // The clip is taken once, here, so a writer keeps the clip its DC had when it was built. With
    // no bitmap the list stays empty and Visible refuses every point.
    for (const QRect& r : EffectiveClip(dc, m_target)) m_clip.push_back(r);
}

bool PixelWriter::Visible(QPoint device) const
{
    for (const QRect& r : m_clip)
        if (r.contains(device)) return true;
    return false;
}

// Device coordinates are shifted by the target's origin to reach image coordinates. A bottom-up
// bitmap stores its last row first, so at height 100 the image row 0 becomes row 99.
QPoint PixelWriter::ToImage(QPoint device) const
{
    QPoint p = device + m_target.origin;
    if (m_target.bitmap->bottomUp) p.setY(m_target.bitmap->height - 1 - p.y());
    return p;
}

// Tests the target's bounds and the image but not the clip, so a pixel that is clipped away can
// still be read. Code that goes on to write needs the clip test in Write, or one of its own.
COLORREF PixelWriter::Read(int x, int y, bool* inside)
{
    const QPoint dev = ToDevice(m_dc, QPoint(x, y));
    const QPoint img = ToImage(dev);
    *inside = m_target.bitmap && m_target.bounds.contains(dev) && m_view.rect().contains(img);
    return *inside ? FromQRgb(m_view.pixel(img)) : CLR_INVALID;
}

void PixelWriter::Write(int x, int y, COLORREF color)
{
    if (!Ok()) return;
    const QPoint dev = ToDevice(m_dc, QPoint(x, y));
    if (!Visible(dev)) return;
    const QPoint img = ToImage(dev);
    if (!m_view.rect().contains(img)) return;
    // A 32-bit row is written directly, without setPixel's work for each call. COLORREF keeps red
    // in its low byte and QRgb keeps it in bits 16 to 23, so the channels are taken apart and put
    // together again: 0x0000FF becomes 0xFFFF0000.
    if (m_view.format() == QImage::Format_RGB32)
        reinterpret_cast<QRgb*>(m_view.scanLine(img.y()))[img.x()] =
            qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    else
        m_view.setPixel(img, qRgb(GetRValue(color), GetGValue(color), GetBValue(color)));
    // Collected in device coordinates, not image coordinates, because Finish hands this box to
    // NotifyChanged.
    m_touched |= QRect(dev, QSize(1, 1));
}

// Fills with the colour itself and ignores the DC's raster operation. False means that nothing was
// drawn because the target is not a 32-bit image, so the caller has to fill in another way; a fill
// that is clipped away entirely still returns true.
bool PixelWriter::FillSolid(const QRect& logical, COLORREF color)
{
    if (!m_target.bitmap || m_view.format() != QImage::Format_RGB32) return false;
    const QRgb pixel = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    // The second rectangle is the image in device coordinates: with origin (10, 5) and a 100 by 50
    // image it spans x from -10 to 89 and y from -5 to 44. The pointer arithmetic below has no
    // bounds test of its own and relies on this intersection.
    const QRect device = ToDevice(m_dc, logical) & QRect(-m_target.origin, m_view.size());
    uchar* const bits = m_view.bits();
    // Gives a pointer that can be indexed by device x. The row goes through ToImage, so on a
    // bottom-up bitmap successive device rows lie at falling addresses; that is why rows are
    // copied one by one and not as a single block.
    const auto row = [&](int y) {
        return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(ToImage(QPoint(0, y)).y()) * m_view.bytesPerLine()) +
               m_target.origin.x();
    };
    for (const QRect& clip : m_clip) {
        const QRect part = clip & device;
        if (part.isEmpty()) continue;
        // The first row pixel by pixel, the others copied from it (the library's copy is the
        // faster loop).
        QRgb* const first = row(part.top()) + part.left();
        std::fill(first, first + part.width(), pixel);
        for (int y = part.top() + 1; y <= part.bottom(); ++y)
            std::memcpy(row(y) + part.left(), first, static_cast<std::size_t>(part.width()) * sizeof(QRgb));
        m_touched |= part;
    }
    return true;
}

void PixelWriter::Plot(int x, int y, COLORREF color)
{
    if (!Ok()) return;
    // The pen alone decides the pixel: no read of what it covers (Write keeps to the clip, which
    // lies inside the target's bounds).
    if (m_dc.a.rop2 == R2_COPYPEN) {
        Write(x, y, color & 0xFFFFFF);
        return;
    }
    // The other raster operations need the covered colour. Read does not look at the clip, but
    // Write does, so a clipped pixel is combined here and then dropped.
    bool inside = false;
    const COLORREF dest = Read(x, y, &inside);
    if (!inside) return;
    Write(x, y, ApplyRop2(m_dc.a.rop2, color, dest));
}

// Bresenham's line without its end point. From (0, 0) to (3, 1) it plots (0, 0), (1, 0) and (2,
// 1), and a line of no length plots nothing. Joined segments thus hit their shared point once,
// which matters for operations such as XOR.
void PixelWriter::Line(int x0, int y0, int x1, int y1, COLORREF color, int styleBits)
{
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        // A styleBits of 0 means a solid line; otherwise its low 16 bits are used in turn, lowest
        // first. The step is counted for skipped pixels too and is not reset here, so a pattern
        // runs on from one segment to the next.
        const bool on = styleBits == 0 || ((styleBits >> (m_styleStep % 16)) & 1);
        ++m_styleStep;
        if (on) Plot(x, y, color);
        const int e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += sx; }
        if (e2 < dx) { err += dx; y += sy; }
    }
}

// Reports all writes so far as one box and then empties it, so a second call without new writes
// reports nothing. Drawing functions call it after their last pixel.
void PixelWriter::Finish()
{
    if (!m_touched.isEmpty()) NotifyChanged(m_dc, m_target, m_touched);
    m_touched = QRect();
}

}  // namespace ui::detail

using namespace ui::detail;

namespace {

// A shape's box grown by a pen's width, held far inside the coordinate range: a shape may reach
// its ends (points far off the surface), and growing it, or moving it to the device's origin
// later, would wrap around. No surface comes near the bound.
QRect Grown(const QRect& box, int by)
{
    // The sums are made in long long before they are clamped. A left edge at the lowest int minus
    // 1 would overflow as an int; here it ends up at -268435456.
    const auto held = [](long long v) {
        constexpr long long kFar = 1LL << 28;
        return static_cast<int>(std::clamp(v, -kFar, kFar));
    };
    return QRect(QPoint(held(static_cast<long long>(box.left()) - by), held(static_cast<long long>(box.top()) - by)),
                 QPoint(held(static_cast<long long>(box.right()) + by), held(static_cast<long long>(box.bottom()) + by)));
}

// Thin solid pens go through the pixel writer, so raster operations hit each pixel once.
bool IsThinSolid(DcObj& d, PenObj** pen)
{
    *pen = FindPen(d.a.pen);
    // Width 0 counts as thin as well. The pen found is handed back even when the answer is false,
    // and StrokePath goes on to use it, null included.
    return *pen && (*pen)->width <= 1 &&
           (((*pen)->style & PS_STYLE_MASK) == PS_SOLID || ((*pen)->style & PS_STYLE_MASK) == PS_INSIDEFRAME);
}

// A pen marked dcPen has no colour of its own: the DC's current pen colour is looked up at each
// drawing.
COLORREF PenColor(DcObj& d, const PenObj* pen) { return pen->dcPen ? d.a.dcPenColor : pen->color; }

// A two-pixel solid pen with round ends and joins, copied onto a 32-bit surface without a world
// transform, over segments no longer than kShortSegment on either axis: the painter's stroked
// outline then sets exactly the pixels whose centres lie closer than one unit to the polyline
// (longer segments can differ by its rounding), so those are set directly, without building
// the outline. A polyline that stays on one point draws nothing, as the painter's does.
constexpr int kShortSegment = 8;
// Far beyond any surface; keeps the pixel loops' bounds inside int.
constexpr int kFarCoordinate = 1 << 27;

bool IsShortRoundPolyline(DcObj& d, const PenObj& pen, const QPolygon& poly)
{
    // Solid, round cap and round join are all zero in the Windows pen style, so one comparison
    // covers the three. Copy mode is required because the shortcut writes pixels without combining
    // them with what they cover.
    if (pen.width != 2 || (pen.style & (PS_STYLE_MASK | 0xFF00)) != PS_SOLID || d.a.rop2 != R2_COPYPEN ||
        !d.a.world.isIdentity())
        return false;
    const DcTarget target = TargetOf(d);
    if (target.bitmap == nullptr || target.bitmap->bpp != 32) return false;
    // This test comes before the differences below are taken: with both ends within 1 << 27, a
    // difference is at most 1 << 28 and fits an int. It also keeps the box below the limit in
    // Grown, so the mask still matches its pixels.
    for (const QPoint& p : poly)
        if (p.x() > kFarCoordinate || p.x() < -kFarCoordinate || p.y() > kFarCoordinate || p.y() < -kFarCoordinate)
            return false;
    // The limit holds for each axis, not for the length: a step of (8, 8) passes, a step of (9, 0)
    // does not.
    for (int i = 0; i + 1 < poly.size(); ++i)
        if (std::abs(poly[i + 1].x() - poly[i].x()) > kShortSegment ||
            std::abs(poly[i + 1].y() - poly[i].y()) > kShortSegment)
            return false;
    return true;
}

// Calls set (x, y) for every pixel whose centre lies closer than one unit to the segment.
// In doubled units pixel centres and end points are integers, so the test is exact.
template <class Set>
void ForCapsule(QPoint from, QPoint to, Set&& set)
{
    // The doubled centre of pixel x is 2x + 1, and the distance of one unit becomes 2, hence the 4
    // in the squared tests. For a segment from (0, 0) to (4, 0), pixel (1, 0) has w = (3, 1) and v
    // = (8, 0): across is -8, and 64 < 4 * 64, so it is set. The whole result is rows -1 and 0,
    // columns -1 to 4.
    const long long ax = 2LL * from.x(), ay = 2LL * from.y();
    const long long vx = 2LL * (to.x() - from.x()), vy = 2LL * (to.y() - from.y());
    const long long length = vx * vx + vy * vy;
    // One pixel before the smaller end and none past the larger is enough: a centre lies half a
    // unit after its pixel's coordinate, so pixel max + 1 is already 1.5 units away.
    for (int y = std::min(from.y(), to.y()) - 1; y <= std::max(from.y(), to.y()); ++y) {
        for (int x = std::min(from.x(), to.x()) - 1; x <= std::max(from.x(), to.x()); ++x) {
            const long long wx = 2LL * x + 1 - ax, wy = 2LL * y + 1 - ay;
            const long long along = wx * vx + wy * vy;
            bool inside;
            // The projection onto the segment picks the nearest part: the start point, the end
            // point, or the line between them. The two end cases produce the round caps.
            if (along <= 0) {
                inside = wx * wx + wy * wy < 4;
            } else if (along >= length) {
                const long long ex = wx - vx, ey = wy - vy;
                inside = ex * ex + ey * ey < 4;
            } else {
                // The cross product is the distance from the line times the segment's length.
                // Comparing squares avoids both a root and a division, so nothing is rounded.
                const long long across = wx * vy - wy * vx;
                inside = across * across < 4 * length;
            }
            if (inside) set(x, y);
        }
    }
}

void StrokeShortRoundPolyline(DcObj& d, const PenObj& pen, const QPolygon& poly)
{
    PixelWriter w(d);
    if (!w.Ok()) return;
    const COLORREF c = PenColor(d, &pen);
    // Neighbouring segments share most of their pixels: each is written once, through a mask
    // over the polyline's box where that box is of a reasonable size.
    const QRect box = Grown(poly.boundingRect(), 1);
    // One byte for each pixel, so at most 4 MB, the size of a 2048 by 2048 box. Above that, pixels
    // are written directly and some more than once, which looks the same because the pen only
    // copies its colour.
    constexpr long long kMaskLimit = 1 << 22;
    const bool masked = static_cast<long long>(box.width()) * box.height() <= kMaskLimit;
    std::vector<unsigned char> mask(masked ? static_cast<size_t>(box.width()) * box.height() : 0);
    const auto set = [&](int x, int y) {
        if (masked)
            mask[static_cast<size_t>(y - box.top()) * box.width() + (x - box.left())] = 1;
        else
            w.Write(x, y, c);
    };
    // Equal neighbours are skipped because ForCapsule would turn a segment of no length into a
    // dot.
    for (int i = 0; i + 1 < poly.size(); ++i)
        if (poly[i] != poly[i + 1]) ForCapsule(poly[i], poly[i + 1], set);
    for (int y = 0; masked && y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (mask[static_cast<size_t>(y) * box.width() + x]) w.Write(box.left() + x, box.top() + y, c);
    w.Finish();
}

// A pen that cannot be found counts as a null pen. Rectangle depends on this: after a false answer
// it uses the pen without another test.
bool IsNullPen(DcObj& d)
{
    PenObj* p = FindPen(d.a.pen);
    return !p || (p->style & PS_STYLE_MASK) == PS_NULL;
}

// Draws a polyline through the points; the last point is left out like LineTo does.
void StrokePath(DcObj& d, const QPolygon& poly, bool closed)
{
    PenObj* pen = nullptr;
    if (poly.size() < 2) return;
    if (IsThinSolid(d, &pen)) {
        PixelWriter w(d);
        if (!w.Ok()) return;
        const COLORREF c = PenColor(d, pen);
        // Each segment leaves out its end and the next one starts there, so a shared corner is
        // plotted once. Plotted twice under R2_XORPEN, it would vanish.
        for (int i = 0; i + 1 < poly.size(); ++i)
            w.Line(poly[i].x(), poly[i].y(), poly[i + 1].x(), poly[i + 1].y(), c);
        // The closing line supplies the last point, which the loop left out, and stops short of
        // the first, which is already drawn.
        if (closed) w.Line(poly.last().x(), poly.last().y(), poly[0].x(), poly[0].y(), c);
        w.Finish();
        return;
    }
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL) return;
    // Tested only after the null check above, since the pen is dereferenced. Closed outlines
    // always take the painter.
    if (!closed && IsShortRoundPolyline(d, *pen, poly)) {
        StrokeShortRoundPolyline(d, *pen, poly);
        return;
    }
    DcPainter p(d);
    if (!p.Ok()) return;
    QPen qp = MakeQPen(d, pen);
    // In OPAQUE mode the gaps of a dashed pen show the background colour. A solid line of the same
    // width goes down first and the dashes are drawn over it; the other way round it would hide
    // them.
    if (d.a.bkMode == OPAQUE && qp.style() != Qt::SolidLine) {
        QPen back(ToQColor(d.a.bkColor));
        back.setWidth(qp.width());
        p.P().setPen(back);
        closed ? p.P().drawPolygon(poly) : p.P().drawPolyline(poly);
    }
    p.P().setPen(qp);
    closed ? p.P().drawPolygon(poly) : p.P().drawPolyline(poly);
    // The stroke reaches outside the points' own box, so the reported area is widened by the full
    // pen width on each side.
    p.Touched(Grown(poly.boundingRect(), pen->width));
}

// A missing or null brush leaves the inside untouched. The pen is switched off because outlines
// are drawn separately, by StrokePath or StrokeShape.
void FillShape(DcObj& d, const QPainterPath& path)
{
    BrushObj* b = FindBrush(d.a.brush);
    if (!b || b->style == BS_NULL) return;
    DcPainter p(d);
    if (!p.Ok()) return;
    p.P().setPen(Qt::NoPen);
    p.P().setBrush(MakeQBrush(d, b));
    p.P().drawPath(path);
    p.Touched(path.boundingRect().toAlignedRect());
}

// Used for curved outlines. Here even a thin solid pen goes through the painter, while StrokePath
// would hand it to PixelWriter.
void StrokeShape(DcObj& d, const QPainterPath& path)
{
    PenObj* pen = FindPen(d.a.pen);
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL) return;
    DcPainter p(d);
    if (!p.Ok()) return;
    p.P().setPen(MakeQPen(d, pen));
    p.P().setBrush(Qt::NoBrush);
    p.P().drawPath(path);
    p.Touched(Grown(path.boundingRect().toAlignedRect(), pen->width));
}

// The caller's composition mode decides what happens to the covered pixels: FillRect replaces
// them, InvertRect inverts them. The DC's own pen, brush and raster operation are not consulted
// here.
void FillDeviceFree(DcObj& d, const QRect& logical, const QBrush& brush, QPainter::CompositionMode mode)
{
    if (logical.isEmpty()) return;
    DcPainter p(d);
    if (!p.Ok()) return;
    p.P().setCompositionMode(mode);
    p.P().fillRect(logical, brush);
    p.Touched(logical);
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* old)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    // The old position is handed out before it is overwritten. Moving draws nothing.
    if (old) *old = POINT{d->a.pos.x(), d->a.pos.y()};
    d->a.pos = QPoint(x, y);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* out)
{
    DcObj* d = FindDc(dc);
    if (!d || !out) return FALSE;
    *out = POINT{d->a.pos.x(), d->a.pos.y()};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    // Drawn from the old position, so the position may change only afterwards. It moves even when
    // a null pen draws nothing, and the end pixel left out here is the first one of a following
    // LineTo.
    StrokePath(*d, QPolygon({d->a.pos, QPoint(x, y)}), false);
    d->a.pos = QPoint(x, y);
    return TRUE;
}

// Neither reads nor moves the current position, unlike PolylineTo.
BOOL Polyline(HDC dc, const POINT* points, int count)
{
    DcObj* d = FindDc(dc);
    if (!d || !points || count < 2) return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    StrokePath(*d, poly, false);
    return TRUE;
}

// The current position serves as the first point, so a single given point is enough for a line.
// The position ends at the last point.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count)
{
    DcObj* d = FindDc(dc);
    if (!d || !points || count == 0) return FALSE;
    QPolygon poly;
    poly << d->a.pos;
    for (DWORD i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    StrokePath(*d, poly, false);
    d->a.pos = poly.last();
    return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    if (!points || !counts) return FALSE;
    const POINT* at = points;
    for (DWORD i = 0; i < polylines; ++i) {
        // A run of fewer than two points ends the call with FALSE, and the runs before it stay
        // drawn. With counts 3 and 2, the second run starts at points[3].
        if (!Polyline(dc, at, static_cast<int>(counts[i]))) return FALSE;
        at += counts[i];
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    DcObj* d = FindDc(dc);
    if (!d || !points || count < 2) return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    QPainterPath path;
    // The mode matters where the outline crosses itself: the middle of a five-pointed star drawn
    // in one stroke is filled with WINDING and left open otherwise.
    path.setFillRule(d->a.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    path.addPolygon(poly);
    path.closeSubpath();
    // The fill comes first so that the outline ends up on top of its edge.
    FillShape(*d, path);
    StrokePath(*d, poly, true);
    return TRUE;
}

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons)
{
    DcObj* d = FindDc(dc);
    if (!d || !points || !counts || polygons < 1) return FALSE;
    QPainterPath path;
    path.setFillRule(d->a.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    std::vector<QPolygon> polys;
    const POINT* at = points;
    for (int i = 0; i < polygons; ++i) {
        QPolygon poly;
        for (int k = 0; k < counts[i]; ++k) poly << QPoint(at[k].x, at[k].y);
        at += counts[i];
        // All polygons share one path, so the fill rule sees them together: a small square inside
        // a large one becomes a hole under the odd-even rule. Filling them one at a time would
        // paint it over.
        path.addPolygon(poly);
        path.closeSubpath();
        polys.push_back(poly);
    }
    FillShape(*d, path);
    for (const QPolygon& poly : polys) StrokePath(*d, poly, true);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    const QRect box = Box(left, top, right, bottom);
    // A box without area succeeds and draws nothing.
    if (box.width() < 1 || box.height() < 1) return TRUE;
    const bool nullPen = IsNullPen(*d);
    // With a pen the outline takes the outer pixels; without one the fill stops one short.
    QRect inner = nullPen ? box.adjusted(0, 0, -1, -1) : box.adjusted(1, 1, -1, -1);
    QPainterPath fill;
    fill.addRect(inner);
    // Boxes up to two pixels wide or high have no inside once the outline has taken its pixels, so
    // just the outline is drawn.
    if (!inner.isEmpty()) FillShape(*d, fill);
    if (!nullPen) {
        const QRect o = box;
        PenObj* pen = FindPen(d->a.pen);
        // A PS_INSIDEFRAME pen must not reach outside the box, so its centre line moves in by half
        // its width: by 2 pixels for a width of 5.
        const int inset = (pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME ? pen->width / 2 : 0;
        const QRect r = o.adjusted(inset, inset, -inset, -inset);
        StrokePath(*d, QPolygon({r.topLeft(), QPoint(r.right(), r.top()), r.bottomRight(), QPoint(r.left(), r.bottom())}),
                   true);
    }
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    // The right and bottom edges move in by one so that the outline runs along the last column and
    // row, not past them.
    const QRectF box = QRectF(Box(left, top, right, bottom)).adjusted(0, 0, -1, -1);
    QPainterPath path;
    // ew and eh are the full width and height of the corner ellipse, while Qt wants radii: 10
    // becomes 5.
    path.addRoundedRect(box, ew / 2.0, eh / 2.0);
    FillShape(*d, path);
    StrokeShape(*d, path);
    return TRUE;
}

// For a box over pixels 0 to 9, the path runs from 0.5 to 9.5. Fill and outline share this path,
// with the outline drawn last.
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    // Through the middles of the box's first and last pixels, as Windows draws it: through
    // their edges, a box of an even size lost its right column or bottom row to the rounding.
    const QRectF box = QRectF(Box(left, top, right, bottom)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addEllipse(box);
    FillShape(*d, path);
    StrokeShape(*d, path);
    return TRUE;
}

namespace {

// Angles of the start and end radials, counter-clockwise, in degrees as Qt counts them.
void ArcAngles(const QRectF& box, int xs, int ys, int xe, int ye, double* start, double* span)
{
    const QPointF c = box.center();
    // y is negated because it grows downwards while the angles run counter-clockwise. Scaling by
    // the box turns the direction into the ellipse's own angle, which arcTo expects: in a box 200
    // by 100, a point 100 right of and 50 above the centre gives atan2(10000, 10000), 45 degrees,
    // where the plain angle would be about 27.
    const double a0 = std::atan2(-(ys - c.y()) * box.width(), (xs - c.x()) * box.height()) * 180.0 / M_PI;
    const double a1 = std::atan2(-(ye - c.y()) * box.width(), (xe - c.x()) * box.height()) * 180.0 / M_PI;
    // The span is brought above 0 and to at most 360, so the arc runs counter-clockwise from start
    // to end. From 90 to 0 degrees the difference of -90 becomes 270, and equal radials give the
    // full ellipse.
    double s = a1 - a0;
    while (s <= 0) s += 360.0;
    *start = a0;
    *span = s;
}

// Shared by Arc, Chord and Pie, which differ in kind: 0 is an open arc, 1 is closed by a straight
// line between its ends, 2 is closed through the centre.
BOOL ArcShape(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, int kind)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    const QRectF box = QRectF(Box(l, t, r, b)).adjusted(0, 0, -1, -1);
    double start = 0, span = 0;
    ArcAngles(box, xs, ys, xe, ye, &start, &span);
    QPainterPath path;
    if (kind == 2) {
        path.moveTo(box.center());
        path.arcTo(box, start, span);
        path.closeSubpath();
    } else {
        // Moves to the arc's start first. arcTo joins the path's current point to the arc by a
        // line, which a pie wants from its centre but an arc or chord must not have.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, span);
        if (kind == 1) path.closeSubpath();
    }
    // An open arc encloses nothing, so the brush is left out.
    if (kind != 0) FillShape(*d, path);
    StrokeShape(*d, path);
    return TRUE;
}

}  // namespace

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(dc, l, t, r, b, xs, ys, xe, ye, 0);
}
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float start, float sweep)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    // A line from the current position to the arc's start, then the arc, counter-clockwise for
    // a positive sweep; the position ends at the arc's end.
    const double r = radius;
    // Worked out apart from the path, for the new position. Centre (100, 100), radius 50, start 0
    // and sweep 90 end at (100, 50): y is subtracted because it grows downwards.
    const double end = (start + sweep) * M_PI / 180.0;
    QPainterPath path(QPointF(d->a.pos));
    // arcTo itself adds the line from the current position to the arc's start.
    path.arcTo(QRectF(x - r, y - r, 2 * r, 2 * r), start, sweep);
    StrokeShape(*d, path);
    d->a.pos = QPoint(static_cast<int>(std::lround(x + r * std::cos(end))), static_cast<int>(std::lround(y - r * std::sin(end))));
    return TRUE;
}
BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(dc, l, t, r, b, xs, ys, xe, ye, 1);
}
BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ArcShape(dc, l, t, r, b, xs, ys, xe, ye, 2);
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count)
{
    DcObj* d = FindDc(dc);
    // One start point and three more for each curve: 4, 7, 10 and so on. The test for fewer than 4
    // comes first, so count - 1 cannot wrap around at 0.
    if (!d || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    QPainterPath path(QPointF(points[0].x, points[0].y));
    // Each curve starts where the one before it ended. With 7 points, i takes the values 1 and 4.
    for (DWORD i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    StrokeShape(*d, path);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DcObj* d = FindDc(dc);
    if (!d || !rect) return 0;
    // A brush may be given as a system colour index plus one, as window classes do.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // COLOR_WINDOW + 1 arrives as 6 and selects index 5. The added one keeps index 0 distinct from
    // a null brush.
    BrushObj* b = value > 0 && value <= 31 ? FindBrush(GetSysColorBrush(static_cast<int>(value) - 1)) : FindBrush(brush);
    if (!b) return 0;
    FillDeviceFree(*d, Box(rect->left, rect->top, rect->right, rect->bottom), MakeQBrush(*d, b),
                   QPainter::CompositionMode_Source);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DcObj* d = FindDc(dc);
    BrushObj* b = FindBrush(brush);
    if (!d || !rect || !b) return 0;
    const QRect r = Box(rect->left, rect->top, rect->right, rect->bottom);
    // An empty rectangle counts as success, but only after the DC, rectangle and brush have been
    // checked.
    if (r.isEmpty()) return 1;
    const QBrush qb = MakeQBrush(*d, b);
    DcPainter p(*d);
    if (!p.Ok()) return 0;
    // Source mode replaces what is there, so corners covered by two strips look the same as the
    // rest. The strips are one pixel thick whatever pen is selected.
    p.P().setCompositionMode(QPainter::CompositionMode_Source);
    p.P().fillRect(QRect(r.left(), r.top(), r.width(), 1), qb);
    p.P().fillRect(QRect(r.left(), r.bottom(), r.width(), 1), qb);
    p.P().fillRect(QRect(r.left(), r.top(), 1, r.height()), qb);
    p.P().fillRect(QRect(r.right(), r.top(), 1, r.height()), qb);
    p.Touched(r);
    return 1;
}

// Inverting the same rectangle twice restores it, and the DC's own raster operation plays no part.
BOOL InvertRect(HDC dc, const RECT* rect)
{
    DcObj* d = FindDc(dc);
    if (!d || !rect) return FALSE;
    FillDeviceFree(*d, Box(rect->left, rect->top, rect->right, rect->bottom), QBrush(Qt::white),
                   QPainter::RasterOp_NotDestination);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    DcObj* d = FindDc(dc);
    if (!d || !rect) return FALSE;
    const QRect r = Box(rect->left, rect->top, rect->right, rect->bottom);
    if (r.isEmpty()) return TRUE;
    // Every other pixel inverted, so a second call takes the frame away again.
    const int rop = std::exchange(d->a.rop2, R2_XORPEN);
    PixelWriter w(*d);
    auto dot = [&](int x, int y) {
        // The choice depends on the coordinates alone, so a second call with the same rectangle
        // hits the same pixels. XOR with white inverts them.
        if (((x + y) & 1) == 0) w.Plot(x, y, 0xFFFFFF);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        // In a frame one row high, top and bottom are the same row; a second XOR would take the
        // dots away again. The side loop guards a single column in the same way.
        if (r.bottom() != r.top()) dot(x, r.bottom());
    }
    // The corners belong to the rows above, so the sides start one below the top and stop one
    // above the bottom.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left()) dot(r.right(), y);
    }
    w.Finish();
    d->a.rop2 = rop;
    return TRUE;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    DcObj* d = FindDc(dc);
    if (!d || !rect) return FALSE;
    QRect r = Box(rect->left, rect->top, rect->right, rect->bottom);
    DcPainter p(*d);
    if (!p.Ok()) return FALSE;
    p.P().setCompositionMode(QPainter::CompositionMode_Source);
    // Draws one ring and then shrinks r on the flagged sides, so the next call lands just inside
    // it. Bottom and right are painted last and take the corners they share with top and left.
    auto band = [&](COLORREF topLeft, COLORREF bottomRight) {
        if (r.width() <= 0 || r.height() <= 0) return;
        const QColor tl = ToQColor(topLeft), br = ToQColor(bottomRight);
        if (flags & BF_TOP) p.P().fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
        if (flags & BF_LEFT) p.P().fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
        if (flags & BF_BOTTOM) p.P().fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
        if (flags & BF_RIGHT) p.P().fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
        r.adjust(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0, flags & BF_RIGHT ? -1 : 0,
                 flags & BF_BOTTOM ? -1 : 0);
    };
    // Kept because band shrinks r, while the report has to cover both rings.
    const QRect whole = r;
    // The outer ring must come before the inner one, since r only moves inwards. If both the
    // raised and the sunken bit are set, raised wins.
    if (edge & BDR_RAISEDOUTER) band(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER) band(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
    if (edge & BDR_RAISEDINNER) band(GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
    else if (edge & BDR_SUNKENINNER) band(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    p.Touched(whole);
    // Hands back what is left inside the edge, with right and bottom exclusive again. With both
    // rings on all four sides, (0, 0, 100, 20) becomes (2, 2, 98, 18).
    if (flags & BF_ADJUST) *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DcObj* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    PixelWriter w(*d);
    bool inside = false;
    w.Read(x, y, &inside);
    // Write does not tell whether it drew, so both reasons for failure are tested first: Read
    // finds points off the surface, PtVisible those that are clipped away.
    if (!inside || !PtVisible(dc, x, y)) return CLR_INVALID;
    w.Write(x, y, color);
    w.Finish();
    return color & 0xFFFFFF;
}

// The comparison is unambiguous because SetPixel masks the colour it returns: white comes back as
// 0xFFFFFF and can never equal CLR_INVALID.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

// A clipped pixel can still be read, as Read looks only at the surface. Nothing is written, so no
// Finish is needed.
COLORREF GetPixel(HDC dc, int x, int y)
{
    DcObj* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    PixelWriter w(*d);
    bool inside = false;
    const COLORREF c = w.Read(x, y, &inside);
    return inside ? c : CLR_INVALID;
}
