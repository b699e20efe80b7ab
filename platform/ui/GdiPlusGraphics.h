// The drawing surface of the GDI+ stand-in over QPainter: a world transform, a page unit and
// scale, a clip kept in device space, smoothing and text hints, filling, stroking, texts.
// A surface made from a memory or printer device context draws into the context's bitmap at
// the context's resolution; one made from the screen's or a window's context measures at 96
// dots per inch and draws nowhere.
#pragma once

#include "ui/GdiPlusBrush.h"
#include "ui/GdiPlusFont.h"
#include "ui/GdiPlusImage.h"
#include "ui/GdiPlusImageAttributes.h"
#include "ui/GdiPlusPath.h"
#include "ui/GdiPlusPen.h"
#include "ui/GdiPlusRegion.h"
#include "ui/GdiPlusStringFormat.h"
#include "ui/WinDef.h"

#include <memory>

namespace Gdiplus {

namespace detail {
struct GraphicsData;
}

class PLATFORM_UI_EXPORT Graphics {
public:
    explicit Graphics(Image* image);
    explicit Graphics(HDC dc);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }

    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const;
    Status SetPageScale(REAL scale);
    REAL GetPageScale() const;
    REAL GetDpiX() const;
    REAL GetDpiY() const;

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const;
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const;

    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const;
    // Kept for callers that set it: pictures are always placed with pixel corners on whole
    // coordinates, as the half-pixel offset places them.
    Status SetPixelOffsetMode(PixelOffsetMode mode);
    PixelOffsetMode GetPixelOffsetMode() const;

    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL degrees, MatrixOrder order = MatrixOrderPrepend);

    // Clips are given and handed back in world units of the transform in force.
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status GetClip(Region* region) const;
    Status GetClipBounds(RectF* bounds) const;
    Status IntersectClip(const RectF& rect);
    Status IntersectClip(const Region* region);
    Status ResetClip();
    bool IsClipEmpty() const;

    GraphicsState Save();
    Status Restore(GraphicsState state);

    Status Clear(const Color& color);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    // One connected line through the points.
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    // The closed outline through the points, filled by the rule given.
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);

    // Pictures: at their size in pixels of their resolution, or the source rectangle (pixels)
    // scaled into the destination (world units), through the attributes when given.
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const RectF& dest);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                     Unit srcUnit, const ImageAttributes* attributes = nullptr);
    Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit,
                     const ImageAttributes* attributes = nullptr);

    // A length of -1 takes the text up to its terminating null.
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* format, const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                      const StringFormat* format, const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* format, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                         const StringFormat* format, RectF* boundingBox) const;
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                         RectF* boundingBox) const;

    Status GetLastStatus() const;

    detail::GraphicsData& Data() const { return *m_data; }

private:
    std::unique_ptr<detail::GraphicsData> m_data;
};

}  // namespace Gdiplus
