// Internal model of the drawing layer: GDI objects and device contexts over Qt images.
#pragma once

#include "ui/Gdi.h"
#include "ui/detail/BitmapBits.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ui::detail {

struct DcObj;
struct PrinterDevice;

struct GdiObj {
    explicit GdiObj(DWORD t) : type(t) {}
    virtual ~GdiObj() = default;
    DWORD type;
    bool stock = false;
    int selections = 0;  // device contexts that have it selected
};

struct PenObj : GdiObj {
    PenObj() : GdiObj(OBJ_PEN) {}
    int style = PS_SOLID;  // including end cap and join bits
    int width = 1;
    COLORREF color = 0;
    bool dcPen = false;  // DC_PEN: the colour comes from the device context
};

struct BrushObj : GdiObj {
    BrushObj() : GdiObj(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;  // BS_PATTERN
    bool dcBrush = false;
};

struct FontObj : GdiObj {
    FontObj() : GdiObj(OBJ_FONT) {}
    LOGFONTW lf{};
    QFont font;  // resolved face, pixel size, style
};

struct BitmapObj : GdiObj {
    BitmapObj() : GdiObj(OBJ_BITMAP) {}
    int width = 0;
    int height = 0;
    int bpp = 32;
    int stride = 0;       // bytes per row in memory
    bool dib = false;     // made by CreateDIBSection: the caller sees the bits
    bool bottomUp = false;
    bool mono = false;
    BitmapBits storage;
    std::vector<RGBQUAD> palette;
    QList<QRgb> colorTable;  // 1 and 8 bits per pixel
    DcObj* selectedIn = nullptr;

    uchar* Bits() { return storage.get(); }
    // A fresh image over the storage, rows in memory order. Never kept: a kept copy would make
    // the next painter detach from the storage.
    QImage View();
    // The picture as seen on screen (top row first), a deep copy.
    QImage Logical();
};

struct RgnObj : GdiObj {
    RgnObj() : GdiObj(OBJ_REGION) {}
    QRegion region;
};

// What SaveDC keeps.
struct DcAttributes {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    int charExtra = 0;
    QPoint pos;
    QPoint viewportOrg;
    QPoint windowOrg;
    QPoint brushOrg;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0;
    std::optional<QRegion> clip;  // device units, relative to the device origin
    int graphicsMode = 1;  // GM_COMPATIBLE
    QTransform world;      // GM_ADVANCED only: logical to page space
};

// A surface a device context draws on: a memory bitmap or a window's pixels.
struct DcTarget {
    BitmapObj* bitmap = nullptr;
    QPoint origin;  // device (0, 0) inside the image
    QRegion bounds;  // where drawing may land, device units (window client area, paint region)
};

struct DcObj {
    enum class Kind { Memory, Window, Info };
    Kind kind = Kind::Memory;
    bool screen = false;  // the screen's context: reading it grabs the screen
    HWND hwnd = nullptr;
    bool wholeWindow = false;  // window DC including the non-client area
    DcAttributes a;
    std::vector<DcAttributes> saved;
    // Window DCs: where the window's pixels are and how to tell the window they changed.
    std::function<DcTarget()> windowTarget;
    std::function<void(const QRect&)> changed;
    // Printer DCs: the job and the paper the context stands for.
    std::shared_ptr<PrinterDevice> printer;
};

// Object look-ups; null for a stale or foreign handle.
GdiObj* FindGdi(HGDIOBJ h);
PenObj* FindPen(HGDIOBJ h);
BrushObj* FindBrush(HGDIOBJ h);
FontObj* FindFont(HGDIOBJ h);
BitmapObj* FindBitmap(HGDIOBJ h);
RgnObj* FindRgn(HGDIOBJ h);
DcObj* FindDc(HDC h);
HGDIOBJ AddGdi(std::unique_ptr<GdiObj> obj);
HDC AddDc(std::unique_ptr<DcObj> dc);
std::unique_ptr<DcObj> RemoveDc(HDC h);
void ReleaseSelections(DcObj& dc);
// The 1 x 1 monochrome bitmap a new memory device context holds.
HGDIOBJ DefaultBitmap();

// Makes a memory bitmap; bpp 1, 8, 16, 24 or 32.
std::unique_ptr<BitmapObj> MakeBitmap(int width, int height, int bpp, bool bottomUp, bool dib);

// The surface of a device context, null bitmap when it has none.
DcTarget TargetOf(DcObj& dc);
// The rectangle between two corners given in either order; right and bottom are exclusive,
// as in Windows.
inline QRect Box(int l, int t, int r, int b)
{
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

// Logical to device and device to image coordinates.
QPoint ToDevice(const DcObj& dc, QPoint logical);
QRect ToDevice(const DcObj& dc, const QRect& logical);
// Device clip (bounds and selected clip region), device units.
QRegion EffectiveClip(DcObj& dc, const DcTarget& t);
void NotifyChanged(DcObj& dc, const DcTarget& t, const QRect& deviceRect);

QColor ToQColor(COLORREF c);
COLORREF FromQRgb(QRgb rgb);
QPainter::CompositionMode Rop2Mode(int rop2);
QPainter::CompositionMode Rop3Mode(DWORD rop, bool* usesSource, bool* usesPattern);

// A painter set up for logical coordinates, clip and flip of the target.
class DcPainter {
public:
    explicit DcPainter(DcObj& dc);
    bool Ok() const { return m_ok; }
    QPainter& P() { return m_painter; }
    const DcTarget& Target() const { return m_target; }
    // Tell the window which device rectangle changed (logical rectangle given).
    void Touched(const QRect& logical);
    void TouchedAll();

private:
    DcObj& m_dc;
    DcTarget m_target;
    QImage m_view;
    QPainter m_painter;
    bool m_ok = false;
};

QPen MakeQPen(DcObj& dc, const PenObj* pen);
QBrush MakeQBrush(DcObj& dc, const BrushObj* brush);
const QFont& CurrentFont(DcObj& dc);
QFont FontFromLogFont(const LOGFONTW& lf);

// Pixel-exact writes with a binary raster operation, for one-pixel lines and single pixels,
// the way the Windows rasteriser sets them (no antialiasing, no doubled end points).
class PixelWriter {
public:
    explicit PixelWriter(DcObj& dc);
    bool Ok() const { return m_target.bitmap != nullptr && m_target.bitmap->bpp >= 16; }
    // Logical coordinates.
    void Plot(int x, int y, COLORREF color);
    // Bresenham from (x0, y0) to (x1, y1), the end point left out.
    void Line(int x0, int y0, int x1, int y1, COLORREF color, int styleBits = 0);
    COLORREF Read(int x, int y, bool* inside);
    void Write(int x, int y, COLORREF color);  // ignores the raster operation
    // Fills the logical rectangle with one colour, row by row, on a 32-bit surface; false, with
    // nothing written, on any other.
    bool FillSolid(const QRect& logical, COLORREF color);
    void Finish();

private:
    bool Visible(QPoint device) const;
    QPoint ToImage(QPoint device) const;

    DcObj& m_dc;
    DcTarget m_target;
    QImage m_view;
    std::vector<QRect> m_clip;
    QRect m_touched;
    int m_styleStep = 0;
};

COLORREF ApplyRop2(int rop2, COLORREF pen, COLORREF dest);

// The pixels of a device context's rectangle (device units) as a top-row-first RGB32 image.
QImage ReadPixels(DcObj& dc, const QRect& deviceRect);
// The same pixels for painting into `dest` at once: a 32-bit top-down bitmap other than the
// destination's is read in place, without a copy of its rows.
QImage ReadPixelsInto(DcObj& dc, const QRect& deviceRect, DcObj& dest);
// A BITMAPINFO and its bits as a top-row-first image; null on a format not understood.
QImage ImageFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage);

}  // namespace ui::detail
