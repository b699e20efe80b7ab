// Device contexts: creation, attributes, selection, coordinates and clipping.
#include "ui/detail/Application.h"
#include "ui/detail/GdiState.h"
#include "ui/detail/PrinterDevice.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace ui::detail {

// Keeps the state of device contexts and turns it into what drawing code needs. Handles lead to
// DcObj records whose attributes hold the selected objects, colours, modes, origins and clip;
// TargetOf finds the bitmap behind a context, and DcPainter combines that bitmap with the
// attributes into a ready QPainter. The clip is stored in device coordinates and is cut to the
// target's bounds on use. Selecting, saving and restoring must keep the selection counts of GDI
// objects and the owner of each selected bitmap in step. A target without a bitmap means there is
// nothing to paint on.
DcTarget TargetOf(DcObj& dc)
{
    if (dc.kind == DcObj::Kind::Window && dc.windowTarget) return dc.windowTarget();
    DcTarget t;
    if (dc.kind != DcObj::Kind::Memory) return t;
    BitmapObj* b = FindBitmap(dc.a.bitmap);
    if (!b) return t;
    t.bitmap = b;
    t.bounds = QRegion(0, 0, b->width, b->height);
    return t;
}

QPoint ToDevice(const DcObj& dc, QPoint logical)
{
    // With a window origin of 4 and a viewport origin of 20, logical 10 becomes device 26. The
    // world transform is not part of this step; Touched applies it beforehand.
    return logical - dc.a.windowOrg + dc.a.viewportOrg;
}

QRect ToDevice(const DcObj& dc, const QRect& logical)
{
    return logical.translated(dc.a.viewportOrg - dc.a.windowOrg);
}

QRegion EffectiveClip(DcObj& dc, const DcTarget& t)
{
    // No clip means no limit besides the target's bounds, whereas a clip that is present but empty
    // lets nothing through.
    QRegion r = t.bounds;
    if (dc.a.clip) r &= *dc.a.clip;
    return r;
}

void NotifyChanged(DcObj& dc, const DcTarget& t, const QRect& deviceRect)
{
    // Listeners get bitmap coordinates, so the target's origin is added to the device rectangle
    // here and callers must not add it themselves.
    if (dc.changed) dc.changed(deviceRect.translated(t.origin));
}

QPainter::CompositionMode Rop2Mode(int rop2)
{
    using M = QPainter::CompositionMode;
    // The pen or brush is the source of the operation. R2_COPYPEN has no case of its own and takes
    // the default, a plain overwrite.
    switch (rop2) {
    case R2_BLACK: return M::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return M::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return M::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return M::RasterOp_NotSource;
    case R2_MASKPENNOT: return M::RasterOp_SourceAndNotDestination;
    case R2_NOT: return M::RasterOp_NotDestination;
    case R2_XORPEN: return M::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return M::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return M::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return M::RasterOp_NotSourceXorDestination;
    case R2_NOP: return M::CompositionMode_Destination;
    case R2_MERGENOTPEN: return M::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return M::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return M::RasterOp_SourceOrDestination;
    case R2_WHITE: return M::RasterOp_SetDestination;
    default: return M::CompositionMode_Source;
    }
}

// Translates a ternary raster code and tells the caller which inputs it needs, so both pointers
// must be valid. Callers use the flags to choose between reading a source, fetching the brush and
// doing neither.
QPainter::CompositionMode Rop3Mode(DWORD rop, bool* usesSource, bool* usesPattern)
{
    using M = QPainter::CompositionMode;
    *usesSource = true;
    *usesPattern = false;
    switch (rop) {
    case SRCCOPY: return M::CompositionMode_Source;
    case SRCPAINT: return M::RasterOp_SourceOrDestination;
    case SRCAND: return M::RasterOp_SourceAndDestination;
    case SRCINVERT: return M::RasterOp_SourceXorDestination;
    case SRCERASE: return M::RasterOp_SourceAndNotDestination;
    case NOTSRCCOPY: return M::RasterOp_NotSource;
    case NOTSRCERASE: return M::RasterOp_NotSourceAndNotDestination;
    case MERGEPAINT: return M::RasterOp_NotSourceOrDestination;
    default: break;
    }
    *usesSource = false;
    // From here the source plays no part. In the pattern codes the brush takes the place of the
    // source in the composition mode.
    switch (rop) {
    case PATCOPY: *usesPattern = true; return M::CompositionMode_Source;
    case PATINVERT: *usesPattern = true; return M::RasterOp_SourceXorDestination;
    case DSTINVERT: return M::RasterOp_NotDestination;
    case BLACKNESS: return M::RasterOp_ClearDestination;
    case WHITENESS: return M::RasterOp_SetDestination;
    case 0x00AA0029: return M::CompositionMode_Destination;  // DSTCOPY / NOP
    // An unknown code is treated as SRCCOPY, with the source flag set again. BitBlt therefore
    // copies, while PatBlt refuses it.
    default: *usesSource = true; return M::CompositionMode_Source;
    }
}

DcPainter::DcPainter(DcObj& dc) : m_dc(dc), m_target(TargetOf(dc))
{
    BitmapObj* b = m_target.bitmap;
    // Returning early leaves Ok() false, which callers must test before they draw. Bitmaps of 1 or
    // 8 bits per pixel are not painted on directly.
    if (!b || b->bpp == 1 || b->bpp == 8) return;
    m_view = b->View();
    if (!m_painter.begin(&m_view)) return;
    QTransform device;
    // Turns device rows into memory rows: in a bitmap of height 100, device row 0 covers the span
    // 99 to 100, which is memory row 99. The translation added next acts before the flip, so the
    // origin is still counted from the top.
    if (b->bottomUp) device = QTransform(1, 0, 0, -1, 0, b->height);
    device.translate(m_target.origin.x(), m_target.origin.y());
    m_painter.setWorldTransform(device);
    // QPainter reads a clip in the coordinates in force at that moment. The region is in device
    // coordinates, so it must be set after the device transform and before the logical offset;
    // later it would be shifted by the origins.
    m_painter.setClipRegion(EffectiveClip(dc, m_target));
    m_painter.translate(dc.a.viewportOrg - dc.a.windowOrg);
    // Combining puts the world transform in front of the existing one: points pass through it
    // first, then through the origins and the flip. This is the same order that Touched uses.
    if (!dc.a.world.isIdentity())
        m_painter.setWorldTransform(dc.a.world, true);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setCompositionMode(Rop2Mode(dc.a.rop2));
    m_ok = true;
}

void DcPainter::Touched(const QRect& logical)
{
    // The rectangle grows by one pixel on each side, so that rounding and lines drawn on the edge
    // stay inside the reported area.
    NotifyChanged(m_dc, m_target, ToDevice(m_dc, m_dc.a.world.mapRect(logical)).adjusted(-1, -1, 1, 1));
}

void DcPainter::TouchedAll()
{
    // Reports the whole target and ignores the clip, for drawing whose extent is not known.
    NotifyChanged(m_dc, m_target, m_target.bounds.boundingRect());
}

QPen MakeQPen(DcObj& dc, const PenObj* pen)
{
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL) return QPen(Qt::NoPen);
    // A DC pen takes its colour from the context each time a QPen is made, so SetDCPenColor takes
    // effect without selecting the pen again.
    QPen p(ToQColor(pen->dcPen ? dc.a.dcPenColor : pen->color));
    p.setWidth(pen->width <= 1 ? 0 : pen->width);  // 0: cosmetic one-pixel pen
    switch (pen->style & PS_STYLE_MASK) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    // The cap lies in bits 8 to 11 of the style and the join in bits 12 to 15. The round forms
    // have the value 0, so a pen created without these flags gets round caps and joins.
    const int cap = pen->style & 0xF00;
    p.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
    const int join = pen->style & 0xF000;
    p.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
    return p;
}

QBrush MakeQBrush(DcObj& dc, const BrushObj* brush)
{
    if (!brush || brush->style == BS_NULL) return QBrush(Qt::NoBrush);
    const QColor c = ToQColor(brush->dcBrush ? dc.a.dcBrushColor : brush->color);
    switch (brush->style) {
    case BS_HATCHED: {
        static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The hatch number is the index, so the table must keep the order of the HS_ constants,
        // horizontal first and diagonal cross last. Clamping turns a number outside 0 to 5 into
        // the nearest entry.
        return QBrush(c, styles[std::clamp(brush->hatch, 0, 5)]);
    }
    case BS_PATTERN: return QBrush(brush->pattern);
    default: return QBrush(c);
    }
}

// Falls back to the system font when the selected handle no longer leads to a font. The reference
// points into the font object and must not be kept beyond its life.
const QFont& CurrentFont(DcObj& dc)
{
    FontObj* f = FindFont(dc.a.font);
    if (!f) f = FindFont(GetStockObject(SYSTEM_FONT));
    return f->font;
}

namespace {

// Copies a part given in rows from the top and returns it in that order for both kinds of bitmap.
// With height 50, y = 5 and 10 rows, a bottom-up bitmap is read from memory row 35 and then
// flipped.
QImage CopyRows(BitmapObj& b, const QRect& r)
{
    const QImage view = b.View();
    if (!b.bottomUp) return view.copy(r);
    const QRect memory(r.x(), b.height - r.y() - r.height(), r.width(), r.height());
    return view.copy(memory).mirrored(false, true);
}

// What a read outside the device gives: black, at least one pixel.
QImage BlackImage(const QRect& deviceRect)
{
    QImage out(std::max(1, deviceRect.width()), std::max(1, deviceRect.height()), QImage::Format_RGB32);
    out.fill(qRgb(0, 0, 0));
    return out;
}

}  // namespace

// Returns an image of the size asked for, in 32-bit RGB and independent of the source memory.
// Whatever part lies outside the source comes out black, so callers can index the result by their
// own rectangle.
QImage ReadPixels(DcObj& dc, const QRect& deviceRect)
{
    if (dc.screen) {
        QImage out = BlackImage(deviceRect);
        // What the screen shows, windows of every program included.
        QScreen* s = QGuiApplication::screenAt(deviceRect.center());
        // A rectangle whose centre is on no screen is read relative to the primary one. The grab
        // below expects positions within that screen, hence the subtraction of its top-left
        // corner.
        if (!s) s = QGuiApplication::primaryScreen();
        if (!s) return out;
        const QRect g = s->geometry();
        const QImage shot = s->grabWindow(0, deviceRect.x() - g.x(), deviceRect.y() - g.y(), deviceRect.width(),
                                          deviceRect.height()).toImage().convertToFormat(QImage::Format_RGB32);
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, shot);
        return out;
    }
    const DcTarget t = TargetOf(dc);
    if (!t.bitmap) return BlackImage(deviceRect);
    const QRect image = deviceRect.translated(t.origin);
    const QRect inside = image & QRect(0, 0, t.bitmap->width, t.bitmap->height);
    if (inside.isEmpty()) return BlackImage(deviceRect);
    const QImage part = CopyRows(*t.bitmap, inside).convertToFormat(QImage::Format_RGB32);
    // A rectangle wholly inside the bitmap is its copy alone: no black margin to lay it on.
    if (inside == image) return part;
    QImage out = BlackImage(deviceRect);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Puts the readable part back in its place within the request. If the rectangle starts at x =
    // -3, the part begins at column 3 and the three columns before it stay black.
    p.drawImage(inside.topLeft() - image.topLeft(), part);
    return out;
}

// Gives the pixels without copying them where the layout allows it, and falls back to ReadPixels
// otherwise. The result may point into the source bitmap, so it must be used up before that bitmap
// is changed or freed; the blits draw it at once.
QImage ReadPixelsInto(DcObj& dc, const QRect& deviceRect, DcObj& dest)
{
    if (dc.screen) return ReadPixels(dc, deviceRect);
    const DcTarget t = TargetOf(dc);
    BitmapObj* b = t.bitmap;
    // A blit within one bitmap may overlap itself: it paints from a copy.
    if (!b || b->bpp != 32 || b->bottomUp || TargetOf(dest).bitmap == b) return ReadPixels(dc, deviceRect);
    const QRect image = deviceRect.translated(t.origin);
    if (image.isEmpty() || !QRect(0, 0, b->width, b->height).contains(image)) return ReadPixels(dc, deviceRect);
    // Steps over whole rows by the stride and then four bytes per pixel, so column 3 begins 12
    // bytes into its row. The bitmap's stride is passed on because the rows of the part are not
    // adjacent in memory.
    const uchar* first = b->Bits() + static_cast<std::ptrdiff_t>(image.y()) * b->stride + image.x() * 4;
    return QImage(first, image.width(), image.height(), b->stride, QImage::Format_RGB32);
}

QImage ImageFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage)
{
    if (!bmi || !bits) return {};
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    const int width = h.biWidth;
    const int height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    // The limit of 32767 keeps the bit count of a row and the stride well within an int. A
    // negative height has already been made positive here.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return {};
    const int bpp = h.biBitCount;
    const int stride = ((width * bpp + 31) / 32) * 4;
    QImage::Format format;
    switch (bpp) {
    case 1: format = QImage::Format_Mono; break;
    case 8: format = QImage::Format_Indexed8; break;
    // Sixteen-bit pixels are read as 5-6-5 with BI_BITFIELDS and as 5-5-5 otherwise; the masks
    // themselves are not looked at.
    case 16: format = h.biCompression == BI_BITFIELDS ? QImage::Format_RGB16 : QImage::Format_RGB555; break;
    case 24: format = QImage::Format_BGR888; break;
    case 32: format = QImage::Format_RGB32; break;
    default: return {};
    }
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return {};
    QImage view(static_cast<const uchar*>(bits), width, height, stride, format);
    if (bpp <= 8) {
        // A count of 0 stands for the full table, 2 colours at 1 bit and 256 at 8 bits.
        const int colours = h.biClrUsed ? static_cast<int>(h.biClrUsed) : (1 << bpp);
        QList<QRgb> table;
        // The table is filled to its full size even if the DIB brings fewer colours, so every
        // pixel value has an entry. The rest, and all of it when usage is not DIB_RGB_COLORS,
        // becomes a grey ramp; at 1 bit that is black and white.
        for (int i = 0; i < (1 << bpp); ++i) {
            if (i < colours && usage == DIB_RGB_COLORS) {
                const RGBQUAD q = bmi->bmiColors[i];
                table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
            } else {
                const int g = bpp == 1 ? i * 255 : i;
                table.push_back(qRgb(g, g, g));
            }
        }
        view.setColorTable(table);
    }
    // Up to here the image only points at the caller's bits. Both the flip and the copy make new
    // storage, so the result stays valid after the caller frees its buffer.
    const QImage top = h.biHeight > 0 ? view.mirrored(false, true) : view.copy();
    return top.convertToFormat(QImage::Format_RGB32);
}

}  // namespace ui::detail

using namespace ui::detail;

HDC CreateCompatibleDC(HDC)
{
    EnsureApplication();
    auto dc = std::make_unique<DcObj>();
    dc->kind = DcObj::Kind::Memory;
    dc->a.pen = GetStockObject(BLACK_PEN);
    dc->a.brush = GetStockObject(WHITE_BRUSH);
    dc->a.font = GetStockObject(SYSTEM_FONT);
    dc->a.bitmap = DefaultBitmap();
    // The initial objects count as selected like later ones, so that SelectObject can take one off
    // when it replaces them.
    for (HGDIOBJ h : {dc->a.pen, dc->a.brush, dc->a.font, dc->a.bitmap}) ++FindGdi(h)->selections;
    return AddDc(std::move(dc));
}

BOOL DeleteDC(HDC dc)
{
    // Takes the context out of the handle table and into local ownership. It lives until the end
    // of the function, so ReleaseSelections can still read its attributes.
    std::unique_ptr<DcObj> d = RemoveDc(dc);
    if (!d) return FALSE;
    ReleaseSelections(*d);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DcObj* d = FindDc(dc);
    GdiObj* o = FindGdi(object);
    if (!d || !o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->type) {
    case OBJ_PEN: slot = &d->a.pen; break;
    case OBJ_BRUSH: slot = &d->a.brush; break;
    case OBJ_FONT: slot = &d->a.font; break;
    case OBJ_BITMAP: {
        // Bitmaps go only into memory contexts, and into one at a time. Stock bitmaps are exempt:
        // they are shared and get no owner.
        if (d->kind != DcObj::Kind::Memory) return nullptr;
        auto* b = static_cast<BitmapObj*>(o);
        if (b->selectedIn && b->selectedIn != d && !b->stock) return nullptr;
        // The old owner is cleared before the new one is set. In the reverse order, selecting the
        // bitmap that is already selected would leave it without an owner.
        if (BitmapObj* old = FindBitmap(d->a.bitmap)) old->selectedIn = nullptr;
        if (!b->stock) b->selectedIn = d;
        slot = &d->a.bitmap;
        break;
    }
    case OBJ_REGION:
        // For a region the result is the clip type as a number, not a handle to the previous
        // object, so it must not be passed back to SelectObject.
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(dc, static_cast<HRGN>(object))));
    default: return nullptr;
    }
    // The previous handle goes back to the caller, who can select it again later. Selecting the
    // same object twice takes one off its count and adds one, which leaves it unchanged.
    HGDIOBJ old = *slot;
    if (GdiObj* oo = FindGdi(old)) --oo->selections;
    ++o->selections;
    *slot = object;
    return old;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    DcObj* d = FindDc(dc);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_PEN: return d->a.pen;
    case OBJ_BRUSH: return d->a.brush;
    case OBJ_FONT: return d->a.font;
    case OBJ_BITMAP: return d->a.bitmap;
    default: return nullptr;
    }
}

int SaveDC(HDC dc)
{
    DcObj* d = FindDc(dc);
    if (!d) return 0;
    // The saved copy counts as a selection of its own, so an object replaced after SaveDC still
    // counts as in use until the level is restored or dropped.
    for (HGDIOBJ h : {d->a.pen, d->a.brush, d->a.font, d->a.bitmap})
        if (GdiObj* o = FindGdi(h)) ++o->selections;
    d->saved.push_back(d->a);
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    const int n = static_cast<int>(d->saved.size());
    // Negative values count from the newest level: with three saved, -1 means level 3 and -3 means
    // level 1. Zero gives level 0 and fails the range test.
    const int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n) return FALSE;
    const HGDIOBJ bitmapBefore = d->a.bitmap;
    // Only the current selections are given up here. Those of the restored level were counted by
    // SaveDC and simply become the current ones, so nothing is added for them.
    for (HGDIOBJ h : {d->a.pen, d->a.brush, d->a.font, d->a.bitmap})
        if (GdiObj* o = FindGdi(h)) --o->selections;
    d->a = d->saved[static_cast<std::size_t>(level - 1)];
    // Levels above the restored one are thrown away along with their counts. With three levels and
    // a return to level 1, these are the entries 2 and 1 of the list.
    for (int i = n - 1; i >= level; --i)
        for (HGDIOBJ h : {d->saved[i].pen, d->saved[i].brush, d->saved[i].font, d->saved[i].bitmap})
            if (GdiObj* o = FindGdi(h)) --o->selections;
    // The restored level is used up too, so the next SaveDC returns the same number again.
    d->saved.resize(static_cast<std::size_t>(level - 1));
    // The attributes name the bitmap but not its owner, so the owner is moved by hand when the
    // restore changes the bitmap.
    if (bitmapBefore != d->a.bitmap) {
        if (BitmapObj* b = FindBitmap(bitmapBefore)) b->selectedIn = nullptr;
        if (BitmapObj* b = FindBitmap(d->a.bitmap); b && !b->stock) b->selectedIn = d;
    }
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    DcObj* d = FindDc(dc);
    if (d && d->printer)
        return d->printer->Caps(index);
    // An unknown handle is answered like a context without a bitmap: 96 dots per inch and 32 bits,
    // but an extent of 0.
    const DcTarget t = d ? TargetOf(*d) : DcTarget{};
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return t.bitmap && t.bitmap->mono ? 1 : 32;
    case PLANES: return 1;
    case HORZRES: return t.bitmap ? t.bitmap->width : 0;
    case VERTRES: return t.bitmap ? t.bitmap->height : 0;
    default: return 0;
    }
}

// Defines a setter that returns the previous value and a getter beside it. Values are stored
// unchecked, so attributes with a limited range have written-out setters below. The last argument
// is the answer for an unknown handle.
#define UI_DC_ATTRIBUTE(Type, SetName, GetName, field, bad)  \
    Type SetName(HDC dc, Type value)                          \
    {                                                         \
        DcObj* d = FindDc(dc);                                \
        if (!d) return bad;                                   \
        Type old = d->a.field;                                \
        d->a.field = value;                                   \
        return old;                                           \
    }                                                         \
    Type GetName(HDC dc)                                      \
    {                                                         \
        DcObj* d = FindDc(dc);                                \
        return d ? d->a.field : bad;                          \
    }

UI_DC_ATTRIBUTE(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID)
UI_DC_ATTRIBUTE(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID)
UI_DC_ATTRIBUTE(UINT, SetTextAlign, GetTextAlign, textAlign, 0xFFFFFFFF)
#undef UI_DC_ATTRIBUTE

int SetBkMode(HDC dc, int mode)
{
    DcObj* d = FindDc(dc);
    // Zero can signal failure because neither mode has that value. A refused mode leaves the
    // attribute as it was.
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(d->a.bkMode, mode);
}
int GetBkMode(HDC dc) { DcObj* d = FindDc(dc); return d ? d->a.bkMode : 0; }

int SetROP2(HDC dc, int rop2)
{
    DcObj* d = FindDc(dc);
    if (!d || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return std::exchange(d->a.rop2, rop2);
}
int GetROP2(HDC dc) { DcObj* d = FindDc(dc); return d ? d->a.rop2 : 0; }

int SetStretchBltMode(HDC dc, int mode)
{
    DcObj* d = FindDc(dc);
    // Of these modes, HALFTONE is the one the blits test for: it turns on smooth scaling, and the
    // others scale by nearest pixel.
    if (!d || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(d->a.stretchMode, mode);
}
int GetStretchBltMode(HDC dc) { DcObj* d = FindDc(dc); return d ? d->a.stretchMode : 0; }

int SetPolyFillMode(HDC dc, int mode)
{
    DcObj* d = FindDc(dc);
    if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
    return std::exchange(d->a.polyFillMode, mode);
}

int SetMapMode(HDC dc, int mode)
{
    // Only MM_TEXT is carried out; the others keep pixel units.
    DcObj* d = FindDc(dc);
    if (!d) return 0;
    return std::exchange(d->a.mapMode, mode);
}
int GetMapMode(HDC dc) { DcObj* d = FindDc(dc); return d ? d->a.mapMode : 0; }

int SetTextCharacterExtra(HDC dc, int extra)
{
    DcObj* d = FindDc(dc);
    // Zero is a valid spacing, so failure needs a value of its own.
    if (!d) return static_cast<int>(0x80000000);
    return std::exchange(d->a.charExtra, extra);
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color)
{
    DcObj* d = FindDc(dc);
    return d ? std::exchange(d->a.dcBrushColor, color) : CLR_INVALID;
}

COLORREF SetDCPenColor(HDC dc, COLORREF color)
{
    DcObj* d = FindDc(dc);
    return d ? std::exchange(d->a.dcPenColor, color) : CLR_INVALID;
}

namespace {

// Serves all the origin calls through a pointer to the member concerned. The previous origin is
// written out before the change, also for an offset: from (5, 5), an offset of (2, 0) reports (5,
// 5) and stores (7, 5). The old pointer may be null.
BOOL SetOrigin(HDC dc, QPoint DcAttributes::*field, QPoint value, bool offset, POINT* old)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    QPoint& o = d->a.*field;
    if (old) *old = POINT{o.x(), o.y()};
    o = offset ? o + value : value;
    return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old)
{
    return SetOrigin(dc, &DcAttributes::viewportOrg, QPoint(x, y), false, old);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old)
{
    return SetOrigin(dc, &DcAttributes::viewportOrg, QPoint(dx, dy), true, old);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old)
{
    return SetOrigin(dc, &DcAttributes::windowOrg, QPoint(x, y), false, old);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old)
{
    return SetOrigin(dc, &DcAttributes::windowOrg, QPoint(dx, dy), true, old);
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old)
{
    return SetOrigin(dc, &DcAttributes::brushOrg, QPoint(x, y), false, old);
}
BOOL GetViewportOrgEx(HDC dc, POINT* out)
{
    DcObj* d = FindDc(dc);
    if (!d || !out) return FALSE;
    *out = POINT{d->a.viewportOrg.x(), d->a.viewportOrg.y()};
    return TRUE;
}
BOOL GetWindowOrgEx(HDC dc, POINT* out)
{
    DcObj* d = FindDc(dc);
    if (!d || !out) return FALSE;
    *out = POINT{d->a.windowOrg.x(), d->a.windowOrg.y()};
    return TRUE;
}

BOOL LPtoDP(HDC dc, POINT* points, int count)
{
    DcObj* d = FindDc(dc);
    // A null array is accepted only together with a count of 0.
    if (!d || (!points && count)) return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = ToDevice(*d, QPoint(points[i].x, points[i].y));
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count)
{
    DcObj* d = FindDc(dc);
    if (!d || (!points && count)) return FALSE;
    // The reverse of ToDevice. With a window origin of 4 and a viewport origin of 20 the shift is
    // -16, which takes device 26 back to logical 10.
    const QPoint shift = d->a.windowOrg - d->a.viewportOrg;
    for (int i = 0; i < count; ++i) {
        points[i].x += shift.x();
        points[i].y += shift.y();
    }
    return TRUE;
}

HWND WindowFromDC(HDC dc)
{
    DcObj* d = FindDc(dc);
    return d ? d->hwnd : nullptr;
}

// Clipping.
namespace {

int RegionType(const QRegion& r)
{
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The clip calls report the type of what can really be drawn on, so a simple clip that lies
// outside the target gives NULLREGION.
int ClipResult(DcObj& d)
{
    return RegionType(EffectiveClip(d, TargetOf(d)));
}

}  // namespace

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    DcObj* d = FindDc(dc);
    if (!d) return ERROR;
    RgnObj* r = FindRgn(region);
    if (!r) {
        // Without a region, RGN_COPY removes the clip and opens the whole target again. The other
        // modes need a region to combine with.
        if (mode != RGN_COPY) return ERROR;
        d->a.clip.reset();
        return ClipResult(*d);
    }
    // A context without a clip is combined as if its clip were the whole target. The region is
    // taken in device coordinates as it stands and is copied, so the caller may change or delete
    // it afterwards.
    const QRegion current = d->a.clip ? *d->a.clip : TargetOf(*d).bounds;
    switch (mode) {
    case RGN_COPY: d->a.clip = r->region; break;
    case RGN_AND: d->a.clip = current & r->region; break;
    case RGN_OR: d->a.clip = current | r->region; break;
    case RGN_XOR: d->a.clip = current ^ r->region; break;
    case RGN_DIFF: d->a.clip = current - r->region; break;
    default: return ERROR;
    }
    return ClipResult(*d);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = FindDc(dc);
    if (!d) return ERROR;
    // The right and bottom edges are exclusive, whereas these QRect corners are inclusive: 10 to
    // 20 covers the pixels 10 to 19. The rectangle is logical and is converted once, so later
    // origin changes do not move the clip.
    const QRect r = ToDevice(*d, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    const QRegion current = d->a.clip ? *d->a.clip : TargetOf(*d).bounds;
    d->a.clip = current & QRegion(r);
    return ClipResult(*d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DcObj* d = FindDc(dc);
    if (!d) return ERROR;
    const QRect r = ToDevice(*d, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    // With no clip yet, the rectangle is cut out of the target's full bounds, and the remainder
    // becomes the stored clip.
    const QRegion current = d->a.clip ? *d->a.clip : TargetOf(*d).bounds;
    d->a.clip = current - QRegion(r);
    return ClipResult(*d);
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    DcObj* d = FindDc(dc);
    if (!d) return ERROR;
    // The distance is in device pixels. Without a clip there is nothing to move, and the call just
    // reports the type.
    if (d->a.clip) d->a.clip->translate(dx, dy);
    return ClipResult(*d);
}

int GetClipBox(HDC dc, RECT* out)
{
    DcObj* d = FindDc(dc);
    if (!d || !out) return ERROR;
    const QRegion clip = EffectiveClip(*d, TargetOf(*d));
    QRect b = clip.boundingRect();
    // The box goes back to logical coordinates, the opposite way to IntersectClipRect. One is then
    // added to the right and bottom to make them exclusive again.
    b.translate(d->a.windowOrg - d->a.viewportOrg);
    *out = clip.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionType(clip);
}

int GetClipRgn(HDC dc, HRGN out)
{
    DcObj* d = FindDc(dc);
    RgnObj* r = FindRgn(out);
    if (!d || !r) return -1;
    // Zero means that no clip is set, and the caller's region is left untouched. The region given
    // back otherwise is the stored clip, not cut to the target's bounds.
    if (!d->a.clip) return 0;
    r->region = *d->a.clip;
    return 1;
}

BOOL PtVisible(HDC dc, int x, int y)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    return EffectiveClip(*d, TargetOf(*d)).contains(ToDevice(*d, QPoint(x, y))) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    DcObj* d = FindDc(dc);
    if (!d || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
    const QRect r = ToDevice(*d, QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    // One visible pixel is enough. The test uses the region itself, so a rectangle lying in a gap
    // of a complex clip is not visible even though the clip box contains it.
    return EffectiveClip(*d, TargetOf(*d)).intersects(r) ? TRUE : FALSE;
}
