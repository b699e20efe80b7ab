// GDI objects: pens, brushes, fonts, bitmaps and regions, their handles and selection.
#include "ui/detail/Application.h"
#include "ui/detail/FontMapper.h"
#include "ui/detail/GdiState.h"
#include "ui/detail/HandleTable.h"

#include <QFontMetrics>

#include <cstring>
#include <new>

namespace ui::detail {
namespace {

// The tables outlive every static object: fonts and bitmaps held by other libraries' statics
// (the resource managers) are deleted after this library's statics are gone.
HandleTable<GdiObj, 1>& Objects()
{
    // Built at the first call and never deleted, so a handle can still be looked up while other
    // statics are being destroyed.
    static auto* table = new HandleTable<GdiObj, 1>;
    return *table;
}

// Device contexts have a table of their own, though their handles also pass as HGDIOBJ;
// GetObjectType therefore searches Objects() first and this one second.
HandleTable<DcObj, 2>& Dcs()
{
    static auto* table = new HandleTable<DcObj, 2>;
    return *table;
}

// Gives null both for an unknown handle and for one of another kind. The cast relies on the type
// field matching the real class, so a new object class must set it correctly.
template <typename T>
T* FindAs(HGDIOBJ h, DWORD type)
{
    GdiObj* o = Objects().Find(h);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}

// Rounds a row up to a multiple of four bytes, as DIB rows require. Ten pixels at 24 bits are 240
// bits: (240 + 31) / 32 = 8, times 4 is 32 bytes.
int StrideFor(int width, int bpp)
{
    return ((width * bpp + 31) / 32) * 4;
}

// MakeBitmap admits depths 1, 8, 16, 24 and 32 only, so the default branch stands for 32. The
// 24-bit format is BGR because a DIB stores blue first.
QImage::Format FormatFor(int bpp)
{
    switch (bpp) {
    case 1:
        return QImage::Format_Mono;
    case 8:
        return QImage::Format_Indexed8;
    case 16:
        return QImage::Format_RGB555;
    case 24:
        return QImage::Format_BGR888;
    default:
        return QImage::Format_RGB32;
    }
}

} // namespace

// The pointer is borrowed: the table keeps ownership, and DeleteObject may end the object's life,
// so do not hold it across calls that can delete.
GdiObj* FindGdi(HGDIOBJ h)
{
    return Objects().Find(h);
}
PenObj* FindPen(HGDIOBJ h)
{
    return FindAs<PenObj>(h, OBJ_PEN);
}
BrushObj* FindBrush(HGDIOBJ h)
{
    return FindAs<BrushObj>(h, OBJ_BRUSH);
}
FontObj* FindFont(HGDIOBJ h)
{
    return FindAs<FontObj>(h, OBJ_FONT);
}
BitmapObj* FindBitmap(HGDIOBJ h)
{
    return FindAs<BitmapObj>(h, OBJ_BITMAP);
}
RgnObj* FindRgn(HGDIOBJ h)
{
    return FindAs<RgnObj>(h, OBJ_REGION);
}
DcObj* FindDc(HDC h)
{
    return Dcs().Find(h);
}
// Ownership moves into the table; from here on the handle is the caller's only claim, given up
// through DeleteObject.
HGDIOBJ AddGdi(std::unique_ptr<GdiObj> obj)
{
    return Objects().Add(std::move(obj));
}
HDC AddDc(std::unique_ptr<DcObj> dc)
{
    return static_cast<HDC>(Dcs().Add(std::move(dc)));
}
// Hands ownership back to the caller. The selection counts are not lowered here; that is the work
// of ReleaseSelections.
std::unique_ptr<DcObj> RemoveDc(HDC h)
{
    return Dcs().Remove(h);
}

// A COLORREF keeps red in its low byte (0x0000FF is red) while a QRgb keeps blue there, so the two
// must go through these functions and not through a cast.
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF FromQRgb(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Wraps the bitmap's own storage without copying, so writes through the image land in the bitmap.
// The image must not outlive the BitmapObj, and it should not be copied before writing: Qt would
// then detach it and the write would go to separate memory.
QImage BitmapObj::View()
{
    QImage v(storage.get(), width, height, stride, FormatFor(bpp));
    if (bpp <= 8)
        v.setColorTable(colorTable);
    return v;
}

// Gives the picture with its top row first, whatever the row order in storage. The top-down case
// needs copy() because the view only borrows the storage.
QImage BitmapObj::Logical()
{
    const QImage v = View();
    return bottomUp ? v.mirrored(false, true) : v.copy();
}

// Returns null for a size outside 1 to 32767, an unsupported depth or failed storage. A depth of 4
// is refused here, so CreateDIBSection need not test for it.
std::unique_ptr<BitmapObj> MakeBitmap(int width, int height, int bpp, bool bottomUp, bool dib)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    if (bpp != 1 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return nullptr;
    auto b = std::make_unique<BitmapObj>();
    b->width = width;
    b->height = height;
    b->bpp = bpp;
    b->dib = dib;
    b->bottomUp = bottomUp;
    b->stride = StrideFor(width, bpp);
    // Multiplied as size_t because the largest bitmap, 131068 bytes by 32767 rows, is about 4.29
    // billion bytes and would overflow an int.
    const std::size_t bytes = static_cast<std::size_t>(b->stride) * static_cast<std::size_t>(height);
    b->storage = MakeBitmapBits(bytes);
    if (!b->storage)
        return nullptr;
    // Indexed depths start with a usable table, black and white or a grey ramp; CreateDIBSection
    // replaces it with the caller's colours.
    if (bpp == 1) {
        b->palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        b->colorTable = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (bpp == 8) {
        for (int i = 0; i < 256; ++i)
            b->colorTable.push_back(qRgb(i, i, i));
    }
    return b;
}

// Undoes the counts that keep DeleteObject from removing selected objects. The handles stay in the
// context, so a second call for the same one would subtract twice.
void ReleaseSelections(DcObj& dc)
{
    for (HGDIOBJ h : {dc.a.pen, dc.a.brush, dc.a.font, dc.a.bitmap})
        if (GdiObj* o = FindGdi(h))
            --o->selections;
    if (BitmapObj* b = FindBitmap(dc.a.bitmap))
        b->selectedIn = nullptr;
    // Each saved state holds counts of its own, so an object both current and saved once is
    // lowered twice.
    for (DcAttributes& s : dc.saved)
        for (HGDIOBJ h : {s.pen, s.brush, s.font, s.bitmap})
            if (GdiObj* o = FindGdi(h))
                --o->selections;
}

// Turns a LOGFONT into the Qt font used for drawing and measuring. The face goes through
// MapFontFace, and the height is converted by its sign, since Qt sizes a font by its em height
// only.
QFont FontFromLogFont(const LOGFONTW& lf)
{
    // A face name may fill the whole array without a terminator, so the length is bounded.
    const int len = static_cast<int>(wcsnlen(lf.lfFaceName, LF_FACESIZE));
    QFont f(MapFontFace(QString::fromWCharArray(lf.lfFaceName, len)));
    int height = lf.lfHeight;
    if (height == 0)
        height = -12;
    // A negative height already is the em height in pixels: -11 gives 11.
    if (height < 0) {
        f.setPixelSize(std::max(1, -height));
    } else {
        // A positive height is the cell height: ascent plus descent.
        QFont probe(f);
        // Measures the cell at 100 pixels and scales down with rounding. If that cell is 117, a
        // height of 16 gives (1600 + 58) / 117 = 14 pixels.
        probe.setPixelSize(100);
        const int cell = QFontMetrics(probe).height();
        f.setPixelSize(std::max(1, cell > 0 ? (height * 100 + cell / 2) / cell : height));
    }
    constexpr int kHeaviestWeight = 1000; // the heaviest a LOGFONT and Qt know
    // Zero means no preference and becomes 400; the rest is forced into 1 to 1000, so 1200 becomes
    // 1000.
    int weight = lf.lfWeight == 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, kHeaviestWeight);
    // A face name that itself asks for bold raises the weight to at least 700 but never lowers a
    // heavier one.
    if (FaceNamesBold(QString::fromWCharArray(lf.lfFaceName, len)))
        weight = std::max<int>(weight, FW_BOLD);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    // Plain GDI text output applies no pair kerning; leaving it on would make text widths differ
    // from the sum of the character widths.
    f.setKerning(false);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        f.setStyleStrategy(QFont::NoAntialias);
    // Either sign is enough: the fixed pitch in the low two bits or the modern family in the high
    // four.
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
        f.setFixedPitch(true);
    return f;
}

} // namespace ui::detail

using namespace ui::detail;

namespace {

// Does not check the style; CreatePen does that before calling. A negative width becomes 0, and
// the top byte of the colour is dropped so that only RGB is stored.
HGDIOBJ NewPen(int style, int width, COLORREF color, bool dcPen = false)
{
    auto p = std::make_unique<PenObj>();
    p->style = style;
    p->width = std::max(0, width);
    p->color = color & 0xFFFFFF;
    p->dcPen = dcPen;
    return AddGdi(std::move(p));
}

// The hatch has meaning only for BS_HATCHED; other styles pass 0.
HGDIOBJ NewBrush(UINT style, COLORREF color, int hatch, bool dcBrush = false)
{
    auto b = std::make_unique<BrushObj>();
    b->style = style;
    b->color = color & 0xFFFFFF;
    b->hatch = hatch;
    b->dcBrush = dcBrush;
    return AddGdi(std::move(b));
}

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
// terminated. Going through CreateFontIndirectW also makes sure that the application exists.
HGDIOBJ NewFont(const wchar_t* face, int height, int weight, BYTE pitch = 0)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = pitch;
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// Lies past the 0 to 19 that GetStockObject hands out, so this bitmap is reachable through
// DefaultBitmap() only.
constexpr int kDefaultBitmap = 21;

// Holds the shared objects under their public indexes. The constructor runs inside the static
// initialisation of Stock(), so nothing it calls may call Stock() again.
struct StockTable {
    HGDIOBJ objects[22] = {};
    StockTable()
    {
        objects[WHITE_BRUSH] = NewBrush(BS_SOLID, 0xFFFFFF, 0);
        objects[LTGRAY_BRUSH] = NewBrush(BS_SOLID, 0xC0C0C0, 0);
        objects[GRAY_BRUSH] = NewBrush(BS_SOLID, 0x808080, 0);
        objects[DKGRAY_BRUSH] = NewBrush(BS_SOLID, 0x404040, 0);
        objects[BLACK_BRUSH] = NewBrush(BS_SOLID, 0, 0);
        objects[NULL_BRUSH] = NewBrush(BS_NULL, 0, 0);
        objects[WHITE_PEN] = NewPen(PS_SOLID, 1, 0xFFFFFF);
        objects[BLACK_PEN] = NewPen(PS_SOLID, 1, 0);
        objects[NULL_PEN] = NewPen(PS_NULL, 1, 0);
        // Positive heights here are cell heights and get scaled by FontFromLogFont; the -11 of
        // DEFAULT_GUI_FONT is an em height taken as it is.
        objects[OEM_FIXED_FONT] = NewFont(L"Courier New", 12, FW_NORMAL, FIXED_PITCH);
        objects[ANSI_FIXED_FONT] = NewFont(L"Courier New", 13, FW_NORMAL, FIXED_PITCH);
        objects[ANSI_VAR_FONT] = NewFont(L"MS Sans Serif", 13, FW_NORMAL);
        objects[SYSTEM_FONT] = NewFont(L"System", 16, FW_BOLD);
        objects[DEVICE_DEFAULT_FONT] = NewFont(L"System", 16, FW_BOLD);
        objects[SYSTEM_FIXED_FONT] = NewFont(L"Courier New", 15, FW_NORMAL, FIXED_PITCH);
        objects[DEFAULT_GUI_FONT] = NewFont(L"MS Shell Dlg", -11, FW_NORMAL);
        objects[DC_BRUSH] = NewBrush(BS_SOLID, 0xFFFFFF, 0, true);
        objects[DC_PEN] = NewPen(PS_SOLID, 1, 0, true);
        objects[kDefaultBitmap] = CreateBitmap(1, 1, 1, 1, nullptr);
        // The flag is set once everything exists; it makes DeleteObject report success and keep
        // the object.
        for (HGDIOBJ h : objects)
            if (GdiObj* o = FindGdi(h))
                o->stock = true;
    }
};

// Built at the first request and not at load time, because its fonts need the application object.
StockTable& Stock()
{
    static StockTable table;
    return table;
}

// Indexed by the COLOR_ constants, so the order must not change. Values are COLORREFs with blue
// highest: entry 13, COLOR_HIGHLIGHT, is 0xFF9933, meaning red 0x33, green 0x99 and blue 0xFF.
constexpr COLORREF kSysColors[] = {0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
                                   0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
                                   0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
                                   0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

} // namespace

namespace ui::detail {
HGDIOBJ DefaultBitmap()
{
    return Stock().objects[kDefaultBitmap];
}
} // namespace ui::detail

// Returns the same shared handle each time. An index in range whose slot was never filled, such as
// 9, also gives null.
HGDIOBJ GetStockObject(int index)
{
    if (index < 0 || index >= 20)
        return nullptr;
    return Stock().objects[index];
}

// An index out of range gives 0, which is also black, so a caller cannot tell the two apart by the
// result.
DWORD GetSysColor(int index)
{
    constexpr int n = static_cast<int>(sizeof(kSysColors) / sizeof(kSysColors[0]));
    return index >= 0 && index < n ? kSysColors[index] : 0;
}

// Makes each brush at its first request and returns the same handle afterwards. The 31 here must
// stay equal to the number of entries in kSysColors.
HBRUSH GetSysColorBrush(int index)
{
    static HGDIOBJ brushes[31] = {};
    if (index < 0 || index >= 31)
        return nullptr;
    if (!brushes[index]) {
        brushes[index] = NewBrush(BS_SOLID, GetSysColor(index), 0);
        // Callers share this brush; without the flag one caller's DeleteObject would leave a dead
        // handle in the cache.
        FindGdi(brushes[index])->stock = true;
    }
    return static_cast<HBRUSH>(brushes[index]);
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Only the low four bits are checked, so cap, join and geometric bits pass through to the pen.
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return nullptr;
    return static_cast<HPEN>(NewPen(style, width, color));
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    // The width comes from the x of the point; y is not used.
    return lp ? CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD, const DWORD*)
{
    if (!lb)
        return nullptr;
    // A null brush makes a pen that draws nothing, whatever style was asked for; otherwise the
    // brush supplies the colour.
    const COLORREF c = lb->lbStyle == BS_NULL ? 0 : lb->lbColor;
    const int s = lb->lbStyle == BS_NULL ? PS_NULL : static_cast<int>(style & 0xFFFF0F0F);
    return static_cast<HPEN>(NewPen(s, static_cast<int>(width), c));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(NewBrush(BS_SOLID, color, 0));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return static_cast<HBRUSH>(NewBrush(BS_HATCHED, color, hatch));
}

// Takes a snapshot of the pixels, top row first, so the bitmap may be changed or deleted
// afterwards without affecting the brush.
HBRUSH CreatePatternBrush(HBITMAP pattern)
{
    BitmapObj* b = FindBitmap(pattern);
    if (!b)
        return nullptr;
    auto brush = std::make_unique<BrushObj>();
    brush->style = BS_PATTERN;
    brush->pattern = b->Logical().convertToFormat(QImage::Format_RGB32);
    // convertToFormat may return a shared image when the format already fits; detaching gives the
    // brush pixels of its own.
    brush->pattern.detach();
    return static_cast<HBRUSH>(AddGdi(std::move(brush)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    // The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle
    // for BS_PATTERN.
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        return static_cast<HBRUSH>(NewBrush(BS_NULL, 0, 0));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirectW(const LOGFONTW* lf)
{
    if (!lf)
        return nullptr;
    // Must come before the QFont work below, since Qt needs an application object for fonts.
    EnsureApplication();
    auto f = std::make_unique<FontObj>();
    f->lf = *lf;
    // The caller's name may lack a terminator; the stored copy always has one, also for those who
    // read it back through GetObjectW.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    f->font = FontFromLogFont(f->lf);
    return static_cast<HFONT>(AddGdi(std::move(f)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A null face leaves the name empty. Longer names are cut to LF_FACESIZE - 1 characters, and
    // the zeroed structure supplies the terminator.
    if (face)
        wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1)
        return nullptr;
    const int bpp = bitsPerPixel == 1 ? 1 : 32;
    if (bitsPerPixel != 1 && bitsPerPixel != 32 && bitsPerPixel != 24 && bitsPerPixel != 16 && bitsPerPixel != 8)
        return nullptr;
    // Storage has 32 bits per pixel even for a monochrome bitmap; the mono flag is what makes the
    // bit functions and GetObjectW treat it as 1-bit.
    std::unique_ptr<BitmapObj> b = MakeBitmap(width, height, bpp == 1 ? 32 : 32, false, false);
    if (!b)
        return nullptr;
    b->mono = bitsPerPixel == 1;
    HBITMAP h = static_cast<HBITMAP>(AddGdi(std::move(b)));
    if (bits) {
        // Device-dependent bits have word-aligned rows.
        const int srcStride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
        // For one bit per pixel the row size agrees with the one SetBitmapBits works out: ten
        // pixels give (10 + 15) / 16 * 2 = 2 bytes.
        SetBitmapBits(h, static_cast<DWORD>(srcStride * height), bits);
    } else if (bitsPerPixel == 1) {
        FindBitmap(h)->View().fill(qRgb(0, 0, 0));
    }
    return h;
}

// The result follows the bitmap selected into a memory context: while the monochrome default one
// is there, the new bitmap is monochrome too. For colour, pass a context that is not a memory one,
// or select a colour bitmap first. Other or unknown contexts give 32 bits.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    DcObj* d = FindDc(dc);
    bool mono = false;
    if (d && d->kind == DcObj::Kind::Memory) {
        BitmapObj* cur = FindBitmap(d->a.bitmap);
        mono = !cur || cur->mono;
    }
    // A zero dimension is not an error but yields a 1 by 1 monochrome bitmap; negative ones were
    // refused above.
    if (width == 0 || height == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    if (mono)
        return CreateBitmap(width, height, 1, 1, nullptr);
    std::unique_ptr<BitmapObj> b = MakeBitmap(width, height, 32, false, false);
    if (!b)
        return nullptr;
    b->View().fill(qRgb(0, 0, 0));
    return static_cast<HBITMAP>(AddGdi(std::move(b)));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE, DWORD)
{
    // Cleared first, so that the caller sees null after each failure below.
    if (bits)
        *bits = nullptr;
    if (!bmi)
        return nullptr;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    // Bit fields are taken at 32 and 16 bits; a 16-bit section keeps its pixels as words that
    // its owner reads through its own masks.
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (h.biBitCount == 32 || h.biBitCount == 16)))
        return nullptr;
    // The sign of the height gives the row order: 5 means five rows with the bottom one first, -5
    // five rows with the top one first.
    const bool bottomUp = h.biHeight > 0;
    const int height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    std::unique_ptr<BitmapObj> b = MakeBitmap(h.biWidth, height, h.biBitCount, bottomUp, true);
    if (!b)
        return nullptr;
    if (h.biBitCount <= 8) {
        // Zero used colours means the full table, 2 for one bit and 256 for eight.
        const int colours = h.biClrUsed ? static_cast<int>(h.biClrUsed) : (1 << h.biBitCount);
        QList<QRgb> table;
        b->palette.clear();
        for (int i = 0; i < std::min(colours, 1 << h.biBitCount); ++i) {
            const RGBQUAD q = usage == DIB_RGB_COLORS ? bmi->bmiColors[i] : RGBQUAD{};
            b->palette.push_back(q);
            table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
        // Filled up with black so that each possible pixel value has an entry, while palette keeps
        // just the colours that were given.
        while (table.size() < (1 << h.biBitCount))
            table.push_back(qRgb(0, 0, 0));
        b->colorTable = table;
    }
    // The caller writes straight into the bitmap's storage. The pointer survives the move below,
    // which transfers ownership but does not relocate the object, and it ends with DeleteObject.
    if (bits)
        *bits = b->Bits();
    return static_cast<HBITMAP>(AddGdi(std::move(b)));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage)
{
    if (!header)
        return nullptr;
    const int height = header->biHeight > 0 ? header->biHeight : -header->biHeight;
    HBITMAP h = CreateCompatibleBitmap(dc, header->biWidth, height);
    // The header sets the size while bmi describes the bits; without CBM_INIT the bitmap is
    // returned as CreateCompatibleBitmap made it.
    if (h && (init & CBM_INIT) && bits && bmi)
        SetDIBits(dc, h, 0, static_cast<UINT>(height), bits, bmi, usage);
    return h;
}

// A stock object reports success and stays, and this is tested before the selections so that it
// holds even while the object is in use. A selected object is refused and stays valid; the caller
// must select another one first.
BOOL DeleteObject(HGDIOBJ object)
{
    GdiObj* o = FindGdi(object);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selections > 0)
        return FALSE; // still selected into a device context
    auto removed = Objects().Remove(object);
    return removed ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    if (GdiObj* o = FindGdi(object))
        return o->type;
    if (DcObj* d = FindDc(static_cast<HDC>(object)))
        return d->kind == DcObj::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

// A null buffer asks for the size needed. Pens, brushes and bitmaps are copied whole or not at
// all, whereas a font may be cut to the caller's size.
int GetObjectW(HGDIOBJ object, int size, void* out)
{
    GdiObj* o = FindGdi(object);
    if (!o)
        return 0;
    switch (o->type) {
    case OBJ_PEN: {
        auto* p = static_cast<PenObj*>(o);
        if (!out)
            return sizeof(LOGPEN);
        if (size < static_cast<int>(sizeof(LOGPEN)))
            return 0;
        *static_cast<LOGPEN*>(out) = LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
        return sizeof(LOGPEN);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<BrushObj*>(o);
        if (!out)
            return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH)))
            return 0;
        *static_cast<LOGBRUSH*>(out) = LOGBRUSH{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)};
        return sizeof(LOGBRUSH);
    }
    case OBJ_FONT: {
        if (!out)
            return sizeof(LOGFONTW);
        const int n = std::min<int>(size, sizeof(LOGFONTW));
        std::memcpy(out, &static_cast<FontObj*>(o)->lf, static_cast<std::size_t>(n));
        return n;
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<BitmapObj*>(o);
        BITMAP bm{0,
                  b->width,
                  b->height,
                  b->stride,
                  1,
                  static_cast<WORD>(b->mono ? 1 : b->bpp),
                  b->dib ? b->Bits() : nullptr};
        // Reports the word-aligned rows of the bit functions, not the storage: a monochrome bitmap
        // ten pixels wide says 2 bytes though its rows take 40.
        if (!b->dib)
            bm.bmWidthBytes = ((b->width * bm.bmBitsPixel + 15) / 16) * 2;
        if (!out)
            return b->dib ? sizeof(DIBSECTION) : sizeof(BITMAP);
        // A caller can tell a DIB section by passing a DIBSECTION buffer and looking at the
        // returned size; with a smaller one it gets the plain BITMAP below.
        if (b->dib && size >= static_cast<int>(sizeof(DIBSECTION))) {
            DIBSECTION ds{};
            ds.dsBm = bm;
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = b->width;
            // The sign carries the row order back, in the convention CreateDIBSection reads.
            ds.dsBmih.biHeight = b->bottomUp ? b->height : -b->height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = static_cast<WORD>(b->bpp);
            ds.dsBmih.biSizeImage = static_cast<DWORD>(b->stride * b->height);
            *static_cast<DIBSECTION*>(out) = ds;
            return sizeof(DIBSECTION);
        }
        if (size < static_cast<int>(sizeof(BITMAP)))
            return 0;
        *static_cast<BITMAP*>(out) = bm;
        return sizeof(BITMAP);
    }
    case OBJ_REGION:
        return 0;
    default:
        return 0;
    }
}

// Copies out at most size bytes, top row first, and returns the number copied: packed bits for a
// monochrome bitmap, 32-bit pixels for others whatever their depth.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits)
{
    BitmapObj* b = FindBitmap(bitmap);
    if (!b || !bits || size <= 0)
        return 0;
    const QImage img = b->Logical();
    auto* out = static_cast<uchar*>(bits);
    if (b->mono) {
        const int stride = ((b->width + 15) / 16) * 2;
        const LONG total = std::min<LONG>(size, stride * b->height);
        // The loop only sets bits for white, so black pixels and row padding rely on this
        // clearing.
        std::memset(out, 0, static_cast<std::size_t>(total));
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x) {
                const LONG at = y * stride + x / 8;
                if (at >= total)
                    return total;
                // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with mask 0x80 >>
                // 2 = 0x20. Grey of 128 and above counts as white.
                if (qGray(img.pixel(x, y)) >= 128)
                    out[at] |= static_cast<uchar>(0x80 >> (x % 8));
            }
        return total;
    }
    const int stride = b->width * 4;
    const LONG total = std::min<LONG>(size, stride * b->height);
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    // The last row may be partial: with rows of 40 bytes and a total of 100 the copies are 40, 40
    // and 20.
    for (int y = 0; y < b->height && y * stride < total; ++y)
        std::memcpy(out + y * stride, rgb.constScanLine(y),
                    static_cast<std::size_t>(std::min<LONG>(stride, total - y * stride)));
    return total;
}

// The reverse of GetBitmapBits, with the same row layout. When size runs out early, the remaining
// pixels keep their old values.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits)
{
    BitmapObj* b = FindBitmap(bitmap);
    if (!b || !bits)
        return 0;
    const auto* in = static_cast<const uchar*>(bits);
    QImage view = b->View();
    if (b->mono) {
        const int stride = ((b->width + 15) / 16) * 2;
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x) {
                const DWORD at = static_cast<DWORD>(y * stride + x / 8);
                if (at >= size)
                    return static_cast<LONG>(size);
                const bool white = in[at] & (0x80 >> (x % 8));
                view.setPixel(x, y, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
        return static_cast<LONG>(size);
    }
    // Rows are copied straight into storage below, which fits only 32-bit pixels stored top row
    // first.
    if (b->bpp != 32 || b->bottomUp)
        return 0;
    const int stride = b->width * 4;
    for (int y = 0; y < b->height && static_cast<DWORD>(y * stride) < size; ++y)
        std::memcpy(view.scanLine(y), in + y * stride,
                    std::min<std::size_t>(static_cast<std::size_t>(stride), size - static_cast<DWORD>(y * stride)));
    return static_cast<LONG>(size);
}

// Does no work and reports success in every case.
BOOL GdiFlush()
{
    return TRUE;
}
