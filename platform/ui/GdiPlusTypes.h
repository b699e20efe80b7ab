// The value types and enumerations of the GDI+ stand-in: statuses, units, colours, points,
// sizes, rectangles and the style enumerations, with the numeric values GDI+ gives them.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"

#include <algorithm>
#include <cstdint>

namespace Gdiplus {

using ARGB = std::uint32_t;
using REAL = float;
using GraphicsState = unsigned int;

// Ok is zero, so a status used as a condition is true exactly on failure.
enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4, InsufficientBuffer = 5,
              NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9, FileNotFound = 10, ValueOverflow = 11,
              AccessDenied = 12, UnknownImageFormat = 13, FontFamilyNotFound = 14, FontStyleNotFound = 15 };

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
            UnitMillimeter = 6 };

enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3,
                 DashStyleDashDotDot = 4, DashStyleCustom = 5 };
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
// Plain caps are small numbers and the anchor shapes start at 0x10. LineCapCustom stands for a cap
// object set on the pen.
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3, LineCapNoAnchor = 0x10,
               LineCapSquareAnchor = 0x11, LineCapRoundAnchor = 0x12, LineCapDiamondAnchor = 0x13,
               LineCapArrowAnchor = 0x14, LineCapCustom = 0xff };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

// Bold, italic, underline and strikeout are separate bits, to be combined with a bitwise or;
// BoldItalic is 1 | 2. The font code tests each bit alone.
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3,
                 FontStyleUnderline = 4, FontStyleStrikeout = 8 };
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Bits to combine. LayoutText acts on the right-to-left, vertical, NoWrap, LineLimit and NoClip
// bits; the others do not change its result.
enum StringFormatFlags { StringFormatFlagsDirectionRightToLeft = 0x1, StringFormatFlagsDirectionVertical = 0x2,
                         StringFormatFlagsNoFitBlackBox = 0x4, StringFormatFlagsDisplayFormatControl = 0x20,
                         StringFormatFlagsNoFontFallback = 0x400, StringFormatFlagsMeasureTrailingSpaces = 0x800,
                         StringFormatFlagsNoWrap = 0x1000, StringFormatFlagsLineLimit = 0x2000,
                         StringFormatFlagsNoClip = 0x4000 };

enum SmoothingMode { SmoothingModeInvalid = -1, SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1,
                     SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };
enum TextRenderingHint { TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
                         TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3,
                         TextRenderingHintAntiAlias = 4, TextRenderingHintClearTypeGridFit = 5 };
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3,
                   CombineModeExclude = 4, CombineModeComplement = 5 };
// A matrix product depends on its order: scaling by 2 and then moving by 10 takes x = 1 to 12, the
// reverse takes it to 22.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// Alternate fills points enclosed an odd number of times, so overlapping shapes leave holes.
// Winding fills where the signed crossings do not cancel out. GraphicsPath maps them to Qt's
// OddEvenFill and WindingFill.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum InterpolationMode { InterpolationModeInvalid = -1, InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
                         InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3,
                         InterpolationModeBicubic = 4, InterpolationModeNearestNeighbor = 5,
                         InterpolationModeHighQualityBilinear = 6, InterpolationModeHighQualityBicubic = 7 };
enum PixelOffsetMode { PixelOffsetModeInvalid = -1, PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1,
                       PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4 };

using PixelFormat = int;
// Bits 8 to 15 hold the bits per pixel: 0x18 is 24 here and 0x20 is 32 in the next two. Only the
// ARGB format has the alpha flag 0x40000.
constexpr PixelFormat PixelFormat24bppRGB = 0x21808;
constexpr PixelFormat PixelFormat32bppRGB = 0x22009;
constexpr PixelFormat PixelFormat32bppARGB = 0x26200A;

// One 32-bit number with alpha in the top byte, then red, green and blue, not multiplied by alpha.
// Comparing GetValue therefore compares all four channels at once.
class PLATFORM_UI_EXPORT Color {
public:
    // Green is the half-bright 0x80 shade, not 0xFF. Transparent is white with zero alpha, so it
    // does not equal a colour value of 0.
    enum : ARGB { Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF008000, Blue = 0xFF0000FF,
                  Transparent = 0x00FFFFFF };
    Color() : m_argb(Black) {}
    // Takes the number as ARGB and converts implicitly. A COLORREF has red in its low byte and no
    // alpha, so passing RGB(255, 0, 0) here would give a blue with alpha 0; SetFromCOLORREF is the
    // way in for those.
    Color(ARGB argb) : m_argb(argb) {}
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}

    // The cast keeps only the low eight bits, so the getters need no mask after the shift.
    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
    // Alpha is dropped, so a round trip through COLORREF comes back opaque.
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // The bytes are widened to unsigned before shifting; as plain int, an alpha of 128 or more
        // would run into the sign bit. For (255, 0, 128, 0) the result is 0xFF008000.
        return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
    }

private:
    ARGB m_argb;
};

class PointF {
public:
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    REAL X = 0;
    REAL Y = 0;
};

class Point {
public:
    Point() = default;
    Point(int x, int y) : X(x), Y(y) {}
    int X = 0;
    int Y = 0;
};

class SizeF {
public:
    SizeF() = default;
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    REAL Width = 0;
    REAL Height = 0;
};

// Stored as a corner and a size, with right and bottom computed on demand. Negative sizes are not
// corrected, and such a rectangle counts as empty.
class RectF {
public:
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    RectF(const PointF& p, const SizeF& s) : X(p.X), Y(p.Y), Width(s.Width), Height(s.Height) {}

    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    void GetLocation(PointF* p) const { *p = PointF(X, Y); }
    void GetSize(SizeF* s) const { *s = SizeF(Width, Height); }
    RectF* Clone() const { return new RectF(*this); }
    // The limit is the float epsilon, so slivers left by rounding count as empty as well as zero
    // and negative sizes.
    bool IsEmptyArea() const { return Width <= 1.1920929e-7f || Height <= 1.1920929e-7f; }
    bool Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    // Left and top edges are inside, right and bottom are not, so a point on the border of two
    // adjoining rectangles belongs to just one.
    bool Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    void Offset(REAL dx, REAL dy) { X += dx; Y += dy; }
    // Grows on both sides: (10, 10, 20, 20) by 5 becomes (5, 5, 30, 30). Negative amounts shrink
    // it and may turn the size negative.
    void Inflate(REAL dx, REAL dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
    bool Intersect(const RectF& r) { return Intersect(*this, *this, r); }
    bool IntersectsWith(const RectF& r) const
    {
        // Strict comparisons, so rectangles that only share an edge do not intersect.
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    // False, with the empty difference of the edges, when the two do not overlap.
    static bool Intersect(RectF& c, const RectF& a, const RectF& b)
    {
        const REAL right = std::min(a.GetRight(), b.GetRight());
        const REAL bottom = std::min(a.GetBottom(), b.GetBottom());
        const REAL left = std::max(a.GetLeft(), b.GetLeft());
        const REAL top = std::max(a.GetTop(), b.GetTop());
        // The result is written only after all edges are known, so c may be the same object as a
        // or b, as the member form needs. For x from 0 to 10 against 20 to 25 the width is 10 - 20
        // = -10.
        c = RectF(left, top, right - left, bottom - top);
        return !c.IsEmptyArea();
    }
    static bool Union(RectF& c, const RectF& a, const RectF& b)
    {
        const REAL right = std::max(a.GetRight(), b.GetRight());
        const REAL bottom = std::max(a.GetBottom(), b.GetBottom());
        const REAL left = std::min(a.GetLeft(), b.GetLeft());
        const REAL top = std::min(a.GetTop(), b.GetTop());
        // Empty inputs are not skipped: a default rectangle stretches the union to the origin, so
        // start from the first real one.
        c = RectF(left, top, right - left, bottom - top);
        return !c.IsEmptyArea();
    }

    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};

class Rect {
public:
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

// An affine transform: x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy.
class PLATFORM_UI_EXPORT Matrix {
public:
    Matrix() = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m_e{m11, m12, m21, m22, dx, dy} {}
    Matrix* Clone() const { return new Matrix(*this); }
    Status GetElements(REAL* m) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
    Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL degrees, MatrixOrder order = MatrixOrderPrepend);
    bool IsIdentity() const;
    REAL OffsetX() const { return m_e[4]; }
    REAL OffsetY() const { return m_e[5]; }
    // Points at the matrix's own six values, so it follows later changes and must not outlive the
    // matrix.
    const REAL* Elements() const { return m_e; }

private:
    // In the order m11, m12, m21, m22, dx, dy, starting as the identity. With dx = 10 and dy = 20
    // the point (2, 3) goes to (12, 23).
    REAL m_e[6] = {1, 0, 0, 1, 0, 0};
};

}  // namespace Gdiplus
