// Block transfers between device contexts and from device-independent bits.
#include "ui/detail/GdiState.h"

#include <cstring>

using namespace ui::detail;

namespace {

// Moves pixels onto a device context from a brush, another context or DIB memory. The calls that
// take a raster code let Rop3Mode turn it into a composition mode and say whether source or brush
// takes part; codes without a source end in PatternFill. Otherwise the source is read as a QImage
// in device coordinates and goes to PaintImage, directly or through Stretch. Both painting helpers
// draw through DcPainter, which applies clip, origins and world transform, and then report the
// touched area. GetDIBits and SetDIBits work on a bitmap without using their device context.
QRect Norm(int x, int y, int w, int h)
{
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    return QRect(x, y, w, h);
}

// A mirrored extent counts back from its start pixel: (x, -w) covers x - w + 1 .. x.
QRect NormMirror(int x, int y, int w, int h)
{
    // With x = 9 and w = -10 this gives x = 0 and w = 10, the pixels 0 to 9, where Norm would
    // start at -1. Without the extra one a mirrored read would begin a pixel outside the image.
    if (w < 0) { x += w + 1; w = -w; }
    if (h < 0) { y += h + 1; h = -h; }
    return QRect(x, y, w, h);
}

// Colour and monochrome bitmaps meet as Windows has it: a monochrome source takes the
// destination's text colour for black and its background colour for white; a monochrome
// destination gets white where the source has its background colour.
QImage AdaptColours(DcObj& src, DcObj& dst, QImage img)
{
    BitmapObj* sb = TargetOf(src).bitmap;
    BitmapObj* db = TargetOf(dst).bitmap;
    const bool srcMono = sb && sb->mono;
    const bool dstMono = db && db->mono;
    // Two bitmaps of the same kind need no translation. A context without a bitmap, such as the
    // screen, counts as colour here.
    if (srcMono == dstMono) return img;
    const QRgb fore = ToQColor(dst.a.textColor).rgb(), back = ToQColor(dst.a.bkColor).rgb();
    const QRgb key = ToQColor(src.a.bkColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        // The image may be a view from ReadPixelsInto that still points at the source bitmap's
        // memory. That view is built on const data, so this non-const scanLine makes QImage take
        // its own copy first and the recolouring stays out of the source.
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (srcMono) row[x] = (row[x] & 0xFFFFFF) == 0 ? fore : back;
            else row[x] = (row[x] & 0xFFFFFF) == key ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return img;
}

// Draws img over dest, given in logical coordinates, and scales it when the sizes differ. The mode
// replaces the ROP2 mode that DcPainter has set, so it must be set after the painter is opened.
// FALSE means the target could not be painted on, and no change is reported.
BOOL PaintImage(DcObj& dst, const QRect& dest, const QImage& img, QPainter::CompositionMode mode,
                bool smooth, qreal opacity = 1.0)
{
    DcPainter p(dst);
    if (!p.Ok()) return FALSE;
    p.P().setCompositionMode(mode);
    p.P().setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.P().setOpacity(opacity);
    p.P().drawImage(dest, img);
    p.Touched(dest);
    return TRUE;
}

BOOL PatternFill(DcObj& d, const QRect& r, QPainter::CompositionMode mode, bool usesPattern)
{
    DcPainter p(d);
    if (!p.Ok()) return FALSE;
    p.P().setCompositionMode(mode);
    // Codes such as BLACKNESS, WHITENESS and DSTINVERT get their result from the mode alone, so
    // the colour of this brush does not matter to them.
    QBrush brush(Qt::white);
    if (usesPattern) {
        BrushObj* b = FindBrush(d.a.brush);
        // A missing or null brush paints nothing but still counts as success, and no change is
        // reported.
        if (!b || b->style == BS_NULL) return TRUE;
        brush = MakeQBrush(d, b);
    }
    p.P().fillRect(r, brush);
    p.Touched(r);
    return TRUE;
}

// The image row of a device row of a target: bottom-up bitmaps keep their last row first.
int ImageRow(const DcTarget& t, int deviceRow)
{
    const int row = deviceRow + t.origin.y();
    return t.bitmap->bottomUp ? t.bitmap->height - 1 - row : row;
}

// A same-size transparent copy between two 32-bit colour bitmaps, written pixel by pixel: a
// themed control draws its frame as thousands of tiles of a few pixels each, and a painter set
// up per tile costs far more than the tile. False where the general path is needed (another
// depth, a world transform, a source part outside its bitmap, one bitmap on both sides).
bool KeyedCopy(DcObj& d, const QRect& logical, DcObj& s, const QRect& from, UINT transparent)
{
    // The fast path applies only offsets, so a world transform on the destination has to go
    // through the painter. The screen has no bitmap bits to read directly.
    if (s.screen || !d.a.world.isIdentity()) return false;
    const DcTarget st = TargetOf(s);
    const DcTarget dt = TargetOf(d);
    BitmapObj* sb = st.bitmap;
    BitmapObj* db = dt.bitmap;
    if (!sb || !db || sb == db || sb->bpp != 32 || db->bpp != 32 || sb->mono || db->mono) return false;
    // Reads below are not checked pixel by pixel; this test is what keeps them inside the source
    // bitmap. The destination needs no such test, because its rectangle is cut to the image and
    // the clip.
    if (!QRect(0, 0, sb->width, sb->height).contains(from.translated(st.origin))) return false;
    const QRect to = ToDevice(d, logical);
    const QRect image = QRect(0, 0, db->width, db->height).translated(-dt.origin);
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
    // Leads from a destination device pixel to a source image column. With from at 3, to at 10 and
    // a source origin of 0 the shift is -7, so x = 10 reads column 3. It already holds the source
    // origin, which is why the row step below takes the origin off again before ImageRow adds it.
    const QPoint shift = from.topLeft() - to.topLeft() + st.origin;
    for (const QRect& part : EffectiveClip(d, dt) & (to & image)) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const int sourceRow = ImageRow(st, y + shift.y() - st.origin.y());
            const auto* in = reinterpret_cast<const QRgb*>(sb->Bits() + static_cast<size_t>(sourceRow) * sb->stride);
            auto* out = reinterpret_cast<QRgb*>(db->Bits() + static_cast<size_t>(ImageRow(dt, y)) * db->stride);
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb pixel = in[x + shift.x()];
                // Key pixels are skipped, so the destination keeps its value there. The others are
                // written with full alpha, whatever the source had in its top byte.
                if ((pixel & 0xFFFFFF) != key) out[x + dt.origin.x()] = pixel | 0xFF000000u;
            }
        }
    }
    NotifyChanged(d, dt, to.adjusted(-1, -1, 1, 1));
    return true;
}

QImage MirrorFor(QImage img, int w, int h, int ws, int hs)
{
    // Only a difference in sign mirrors the image. If w and ws are both negative the two reversals
    // cancel out and the picture stays as it is.
    const bool mx = (w < 0) != (ws < 0), my = (h < 0) != (hs < 0);
    return mx || my ? img.mirrored(mx, my) : img;
}

BOOL Stretch(DcObj& dst, int x, int y, int w, int h, const QImage& source, DWORD rop, int ws, int hs)
{
    bool usesSource = false, usesPattern = false;
    const QPainter::CompositionMode mode = Rop3Mode(rop, &usesSource, &usesPattern);
    const QRect dest = NormMirror(x, y, w, h);
    if (dest.isEmpty()) return TRUE;
    // Leaves before the source is looked at, so a pattern or constant code ignores the image.
    if (!usesSource) return PatternFill(dst, dest, mode, usesPattern);
    const QImage img = MirrorFor(source, w, h, ws, hs);
    return PaintImage(dst, dest, img, mode, dst.a.stretchMode == HALFTONE);
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    bool usesSource = false, usesPattern = false;
    const QPainter::CompositionMode mode = Rop3Mode(rop, &usesSource, &usesPattern);
    // Rop3Mode reports codes it does not know as using the source, so these are refused here as
    // well.
    if (usesSource) return FALSE;
    const QRect r = Norm(x, y, w, h);
    return r.isEmpty() ? TRUE : PatternFill(*d, r, mode, usesPattern);
}

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop)
{
    DcObj* d = FindDc(dest);
    if (!d) return FALSE;
    bool usesSource = false, usesPattern = false;
    const QPainter::CompositionMode mode = Rop3Mode(rop, &usesSource, &usesPattern);
    // A code without a source is passed on before src is looked up, so callers may give a null
    // source context for it. PatBlt also takes negative extents, while the source path below draws
    // nothing for them.
    if (!usesSource) return PatBlt(dest, x, y, w, h, rop);
    DcObj* s = FindDc(src);
    if (!s) return FALSE;
    if (w <= 0 || h <= 0) return TRUE;
    const QRect from = ToDevice(*s, QRect(xs, ys, w, h));
    const QImage img = AdaptColours(*s, *d, ReadPixelsInto(*s, from, *d));
    return PaintImage(*d, QRect(x, y, w, h), img, mode, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop)
{
    DcObj* d = FindDc(dest);
    if (!d) return FALSE;
    bool usesSource = false, usesPattern = false;
    Rop3Mode(rop, &usesSource, &usesPattern);
    if (!usesSource) return PatBlt(dest, x, y, w, h, rop);
    DcObj* s = FindDc(src);
    if (!s) return FALSE;
    // The source rectangle is made positive for reading, but ws and hs go to Stretch with their
    // signs so that MirrorFor can still see the direction.
    const QRect from = ToDevice(*s, NormMirror(xs, ys, ws, hs));
    if (from.isEmpty()) return TRUE;
    const QImage img = AdaptColours(*s, *d, ReadPixelsInto(*s, from, *d));
    return Stretch(*d, x, y, w, h, img, rop, ws, hs);
}

BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                    UINT transparent)
{
    DcObj* d = FindDc(dest);
    DcObj* s = FindDc(src);
    if (!d || !s || w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
    if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;
    // The direct copy is only possible without scaling. When it returns false it has drawn
    // nothing, and the painter path below does the whole job.
    if (w == ws && h == hs && KeyedCopy(*d, QRect(x, y, w, h), *s, ToDevice(*s, QRect(xs, ys, ws, hs)), transparent))
        return TRUE;
    QImage img = ReadPixels(*s, ToDevice(*s, QRect(xs, ys, ws, hs))).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
    for (int row = 0; row < img.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
        for (int col = 0; col < img.width(); ++col)
            line[col] = (line[col] & 0xFFFFFF) == key ? 0u : (line[col] | 0xFF000000u);
    }
    // Nearest-pixel scaling keeps the key pixels apart from the others.
    if (img.width() != w || img.height() != h)
        img = img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return PaintImage(*d, QRect(x, y, w, h), img, QPainter::CompositionMode_SourceOver, false);
}

BOOL AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend)
{
    DcObj* d = FindDc(dest);
    DcObj* s = FindDc(src);
    if (!d || !s || w < 0 || h < 0 || ws < 0 || hs < 0 || blend.BlendOp != AC_SRC_OVER) return FALSE;
    if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;
    const QRect from = ToDevice(*s, QRect(xs, ys, ws, hs));
    QImage img;
    const DcTarget t = TargetOf(*s);
    // Only a 32-bit colour bitmap can carry alpha per pixel. For the rest ReadPixels gives an
    // opaque image, and the constant alpha alone sets the strength.
    if ((blend.AlphaFormat & AC_SRC_ALPHA) && t.bitmap && t.bitmap->bpp == 32 && !t.bitmap->mono) {
        // Per-pixel alpha: the 32-bit bits are premultiplied BGRA, as Windows expects them.
        QImage raw(t.bitmap->Bits(), t.bitmap->width, t.bitmap->height, t.bitmap->stride,
                   QImage::Format_ARGB32_Premultiplied);
        const QRect inImage = from.translated(t.origin);
        // Rows of a bottom-up bitmap are stored in reverse, so the part is found from the other
        // end and then flipped. For height 100, y = 10 and 20 rows, the copy starts at memory row
        // 70.
        if (t.bitmap->bottomUp)
            img = raw.copy(QRect(inImage.x(), t.bitmap->height - inImage.y() - inImage.height(),
                                 inImage.width(), inImage.height())).mirrored(false, true);
        else
            img = raw.copy(inImage);
    } else {
        img = ReadPixels(*s, from);
    }
    // The constant alpha scales the whole image on top of its own alpha: 255 gives an opacity of
    // 1.0, 51 gives 0.2 and 0 leaves the destination unchanged.
    return PaintImage(*d, QRect(x, y, w, h), img, QPainter::CompositionMode_SourceOver,
                      d->a.stretchMode == HALFTONE, blend.SourceConstantAlpha / 255.0);
}

BOOL MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm, int ym,
             DWORD rop)
{
    DcObj* d = FindDc(dest);
    DcObj* s = FindDc(src);
    if (!d) return FALSE;
    BitmapObj* m = FindBitmap(mask);
    // Without a mask this is a plain BitBlt. The top byte of the code belongs to the masked-out
    // pixels and is removed, as Rop3Mode compares whole values and would not recognise the code
    // with it.
    if (!m) return BitBlt(dest, x, y, w, h, src, xs, ys, rop & 0xFFFFFF);
    if (!s || w <= 0 || h <= 0) return w <= 0 || h <= 0 ? TRUE : FALSE;
    // Where the mask is white the source is copied, elsewhere the destination stays.
    QImage img = ReadPixels(*s, ToDevice(*s, QRect(xs, ys, w, h))).convertToFormat(QImage::Format_ARGB32);
    const QImage bits = m->Logical().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const QPoint mp(xm + col, ym + row);
            // Mask positions outside the mask bitmap count as black. Such pixels become fully
            // transparent, and SourceOver then leaves the destination as it was.
            const bool on = bits.rect().contains(mp) && (bits.pixel(mp) & 0xFFFFFF) != 0;
            if (!on) img.setPixel(col, row, 0);
        }
    return PaintImage(*d, QRect(x, y, w, h), img, QPainter::CompositionMode_SourceOver, false);
}

int StretchDIBits(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop)
{
    DcObj* d = FindDc(dc);
    if (!d) return 0;
    const QImage img = ImageFromDib(bmi, bits, usage);
    if (img.isNull()) return 0;
    // The source rectangle of a bottom-up DIB is measured from its lower-left corner.
    QRect from = NormMirror(xs, ys, ws, hs);
    // ImageFromDib returns the rows from the top down, so the rectangle has to be turned over too.
    // For a DIB of 100 rows, ys = 0 and hs = 20 select the image rows 80 to 99.
    if (bmi->bmiHeader.biHeight > 0) from.moveTop(img.height() - from.y() - from.height());
    const QImage part = img.copy(from);
    if (!Stretch(*d, x, y, w, h, part, rop, ws, hs)) return 0;
    // Success gives the height of the whole DIB, not of the part drawn; 0 is kept for failure,
    // which SetDIBitsToDevice relies on.
    return img.height();
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage)
{
    if (StretchDIBits(dc, x, y, static_cast<int>(w), static_cast<int>(h), xs, ys, static_cast<int>(w),
                      static_cast<int>(h), bits, bmi, usage, SRCCOPY) == 0)
        return 0;
    return static_cast<int>(lines);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT)
{
    BitmapObj* b = FindBitmap(bitmap);
    if (!b || !bmi) return 0;
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    // Without a buffer the call only describes the bitmap in the header. A negative height marks a
    // DIB section whose rows run from the top down.
    if (!bits) {
        h.biWidth = b->width;
        h.biHeight = b->bottomUp || !b->dib ? b->height : -b->height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(b->mono ? 1 : b->bpp);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(((b->width * h.biBitCount + 31) / 32) * 4 * b->height);
        return b->height;
    }
    if (h.biWidth != b->width || (h.biBitCount != 24 && h.biBitCount != 32)) return 0;
    const bool bottomUp = h.biHeight > 0;
    // DIB rows are padded to four bytes. A row of 5 pixels at 24 bits has 120 bits, which gives 16
    // bytes.
    const int stride = ((b->width * h.biBitCount + 31) / 32) * 4;
    const QImage img = b->Logical().convertToFormat(h.biBitCount == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);
    auto* out = static_cast<uchar*>(bits);
    UINT copied = 0;
    for (UINT i = 0; i < lines; ++i) {
        const int scan = static_cast<int>(start + i);  // scan 0 is the bottom row for bottom-up bits
        if (scan >= b->height) break;
        // With 10 rows, scan 0 of a bottom-up request is row 9 and scan 9 is row 0. The output
        // itself is filled from its start, whatever the first scan is.
        const int row = bottomUp ? b->height - 1 - scan : scan;
        std::memcpy(out + static_cast<std::size_t>(i) * stride, img.constScanLine(row),
                    static_cast<std::size_t>(std::min(stride, static_cast<int>(img.bytesPerLine()))));
        ++copied;
    }
    return static_cast<int>(copied);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage)
{
    BitmapObj* b = FindBitmap(bitmap);
    if (!b || b->bpp < 16) return 0;
    const QImage img = ImageFromDib(bmi, bits, usage);
    if (img.isNull()) return 0;
    QImage view = b->View();
    QPainter p(&view);
    // The view shows the rows in memory order, so a bottom-up bitmap needs a flip for image row 0
    // to land on its last memory row.
    if (b->bottomUp) p.setWorldTransform(QTransform(1, 0, 0, -1, 0, b->height));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Scan lines are counted from the bottom for bottom-up bits.
    const int first = bmi->bmiHeader.biHeight > 0 ? img.height() - static_cast<int>(start + lines) : static_cast<int>(start);
    // For a bottom-up DIB of 10 rows, start 0 and 4 lines give first = 6, the lowest four rows.
    // The part is drawn at the same position it has in the DIB image.
    const QRect part(0, std::max(0, first), img.width(), static_cast<int>(lines));
    p.drawImage(part.topLeft(), img, part);
    return static_cast<int>(lines);
}
