/*
 * Carries out GDI+ drawing calls through a QPainter on an image or on the bitmap selected in a
 * memory context. Setters change only the state in m_data; it reaches the painter when a drawing
 * call runs Begin, which applies clip, transform and hints afresh. World coordinates pass through
 * the world matrix and then the page factor to device pixels, while the clip is kept in device
 * pixels. Without a painter the drawing calls draw nothing, yet measuring still works. Results are
 * also left in a shared status, which the next call that records one overwrites.
 */
#include "ui/GdiPlusGraphics.h"

#include "ui/detail/Application.h"
#include "ui/detail/GdiPlusData.h"
#include "ui/detail/GdiState.h"
#include "ui/detail/PrinterDevice.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gdiplus {

namespace detail {

// Both sides order the six elements as m11, m12, m21, m22, dx, dy, so they pass straight across.
QTransform ToQt(const Matrix& m)
{
    const REAL* e = m.Elements();
    return QTransform(e[0], e[1], e[2], e[3], e[4], e[5]);
}

QColor ToQColor(ARGB argb)
{
    // fromRgba keeps the alpha byte; constructing a QColor directly from the packed value would
    // make it opaque.
    return QColor::fromRgba(argb);
}

QPen ToQPen(const Pen& pen)
{
    const QColor color = ToQColor(pen.GetBrush() ? pen.GetBrush()->FillColor() : [&] {
        Color c;
        pen.GetColor(&c);
        return c.GetValue();
    }());
    QPen q(color);
    q.setWidthF(pen.GetWidth());
    switch (pen.GetDashStyle()) {
    case DashStyleDash:
        q.setStyle(Qt::DashLine);
        break;
    case DashStyleDot:
        q.setStyle(Qt::DotLine);
        break;
    case DashStyleDashDot:
        q.setStyle(Qt::DashDotLine);
        break;
    case DashStyleDashDotDot:
        q.setStyle(Qt::DashDotDotLine);
        break;
    case DashStyleCustom: {
        std::vector<REAL> dashes(static_cast<size_t>(pen.GetDashPatternCount()));
        if (!dashes.empty() && pen.GetDashPattern(dashes.data(), static_cast<INT>(dashes.size())) == Ok) {
            QList<qreal> pattern(dashes.begin(), dashes.end());
            // Qt reads the list as dash and gap pairs, so an odd list repeats its last entry: 3,
            // 1, 2 becomes 3, 1, 2, 2.
            if (pattern.size() % 2)
                pattern.append(pattern.back());
            q.setDashPattern(pattern);
        }
        break;
    }
    default:
        q.setStyle(Qt::SolidLine);
        break;
    }
    // A QPen has one cap style for both ends, and the start cap chooses it. A custom cap falls to
    // flat here because DrawCaps adds the heads of lines separately.
    switch (pen.GetStartCap()) {
    case LineCapSquare:
        q.setCapStyle(Qt::SquareCap);
        break;
    case LineCapRound:
        q.setCapStyle(Qt::RoundCap);
        break;
    default:
        q.setCapStyle(Qt::FlatCap);
        break;
    }
    switch (pen.GetLineJoin()) {
    case LineJoinBevel:
        q.setJoinStyle(Qt::BevelJoin);
        break;
    case LineJoinRound:
        q.setJoinStyle(Qt::RoundJoin);
        break;
    case LineJoinMiterClipped:
        q.setJoinStyle(Qt::SvgMiterJoin);
        break;
    default:
        q.setJoinStyle(Qt::MiterJoin);
        break;
    }
    return q;
}

// Gives device pixels per page unit, with the horizontal resolution used for both axes. At 96 dpi,
// UnitPoint with a page scale of 2 gives 96 / 72 * 2, about 2.67; units without a case start from
// 1.
REAL GraphicsData::PageFactor() const
{
    REAL unit = 1;
    switch (state.pageUnit) {
    case UnitPoint:
        unit = dpiX / 72.0f;
        break;
    case UnitInch:
        unit = dpiX;
        break;
    case UnitDocument:
        unit = dpiX / 300.0f;
        break;
    case UnitMillimeter:
        unit = dpiX / 25.4f;
        break;
    default:
        break;
    }
    return unit * state.pageScale;
}

QTransform GraphicsData::DeviceTransform() const
{
    const REAL f = PageFactor();
    // Qt applies the left factor first, so the page factor scales the world translation too: an
    // offset of 2 in UnitInch at 96 dpi and page scale 1 lands 192 pixels away.
    return ToQt(state.world) * QTransform::fromScale(f, f);
}

QPen GraphicsData::DevicePen(const Pen& pen) const
{
    QPen q = ToQPen(pen);
    // Strokes thinner than one device pixel are drawn one pixel wide.
    const QTransform t = DeviceTransform();
    // The root of the determinant is the mean length scale: stretching by 4 and 1 gives 2. A pen
    // of width 0.4 then covers 0.8 pixel and becomes a cosmetic one-pixel pen, whose width Qt does
    // not transform.
    const double scale = std::sqrt(std::abs(t.determinant()));
    if (pen.GetWidth() * scale < 1.0) {
        q.setWidthF(1.0);
        q.setCosmetic(true);
    }
    return q;
}

// Prepares the painter for one drawing call, or returns null when there is nothing to draw on.
// Drawing methods must go through here, because setters leave the painter untouched and the
// previous call may have left its own clip or transform behind.
QPainter* GraphicsData::Begin()
{
    if (!drawable || !painter)
        return nullptr;
    // The clip path is in device pixels, so it has to be set under the identity transform, before
    // the world and page transform is installed.
    painter->resetTransform();
    if (state.deviceClip)
        painter->setClipPath(*state.deviceClip);
    else
        painter->setClipping(false);
    painter->setTransform(DeviceTransform());
    const bool smooth = state.smoothing == SmoothingModeAntiAlias || state.smoothing == SmoothingModeHighQuality;
    painter->setRenderHint(QPainter::Antialiasing, smooth);
    const bool textSmooth = state.textHint != TextRenderingHintSingleBitPerPixel &&
                            state.textHint != TextRenderingHintSingleBitPerPixelGridFit;
    painter->setRenderHint(QPainter::TextAntialiasing, textSmooth);
    return painter.get();
}

} // namespace detail

namespace gdiplus_graphics {

const WCHAR* Safe(const WCHAR* text)
{
    return text ? text : L"";
}

} // namespace gdiplus_graphics

Graphics::Graphics(Image* image) : m_data(std::make_unique<detail::GraphicsData>())
{
    ui::detail::EnsureApplication();
    if (!image || image->Data().image.isNull()) {
        m_data->status = InvalidParameter;
        return;
    }
    // The painter keeps a raw pointer to the image's own QImage, so the image must outlive this
    // object.
    m_data->target = &image->Data().image;
    m_data->dpiX = image->GetHorizontalResolution();
    m_data->dpiY = image->GetVerticalResolution();
    m_data->painter = std::make_unique<QPainter>(m_data->target);
    m_data->drawable = m_data->painter->isActive();
    if (!m_data->drawable)
        m_data->status = GenericError;
}

Graphics::Graphics(HDC dc) : m_data(std::make_unique<detail::GraphicsData>())
{
    ui::detail::EnsureApplication();
    // A memory or printer context draws into its selected bitmap at the context's resolution;
    // the screen's and windows' contexts only measure.
    ui::detail::DcObj* d = ui::detail::FindDc(dc);
    // An early return leaves the painter null: drawing then does nothing, and measuring goes by
    // the resolution that GraphicsData starts with.
    if (!d || d->kind != ui::detail::DcObj::Kind::Memory)
        return;
    ui::detail::BitmapObj* b = ui::detail::FindBitmap(d->a.bitmap);
    if (!b || b->stock || b->bpp != 32 || b->bottomUp || !b->Bits())
        return;
    // The view is stored in m_data because the painter refers to it for as long as it is active.
    m_data->scratch = b->View();
    m_data->target = &m_data->scratch;
    m_data->dpiX = static_cast<REAL>(GetDeviceCaps(dc, LOGPIXELSX));
    m_data->dpiY = static_cast<REAL>(GetDeviceCaps(dc, LOGPIXELSY));
    m_data->painter = std::make_unique<QPainter>(m_data->target);
    m_data->drawable = m_data->painter->isActive();
    m_data->printer = d->printer;
}

Graphics::~Graphics()
{
    // Painting ends while the target is still alive, whatever order the members of the data object
    // are destroyed in.
    if (m_data->painter)
        m_data->painter->end();
}

Status Graphics::GetLastStatus() const
{
    return m_data->status;
}

Status Graphics::SetPageUnit(Unit unit)
{
    if (unit < UnitWorld || unit > UnitMillimeter || unit == UnitWorld)
        return m_data->status = InvalidParameter;
    m_data->state.pageUnit = unit;
    return m_data->status = Ok;
}

Unit Graphics::GetPageUnit() const
{
    return m_data->state.pageUnit;
}

Status Graphics::SetPageScale(REAL scale)
{
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0))
        return m_data->status = InvalidParameter;
    m_data->state.pageScale = scale;
    return m_data->status = Ok;
}

REAL Graphics::GetPageScale() const
{
    return m_data->state.pageScale;
}
REAL Graphics::GetDpiX() const
{
    return m_data->dpiX;
}
REAL Graphics::GetDpiY() const
{
    return m_data->dpiY;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias)
        return m_data->status = InvalidParameter;
    m_data->state.smoothing = mode;
    return m_data->status = Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const
{
    return m_data->state.smoothing;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint)
{
    if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
        return m_data->status = InvalidParameter;
    m_data->state.textHint = hint;
    return m_data->status = Ok;
}

TextRenderingHint Graphics::GetTextRenderingHint() const
{
    return m_data->state.textHint;
}

Status Graphics::SetTransform(const Matrix* matrix)
{
    if (!matrix)
        return m_data->status = InvalidParameter;
    m_data->state.world = *matrix;
    return m_data->status = Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const
{
    if (!matrix)
        return InvalidParameter;
    *matrix = m_data->state.world;
    return Ok;
}

Status Graphics::ResetTransform()
{
    return m_data->status = m_data->state.world.Reset();
}

Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    return m_data->status = m_data->state.world.Multiply(matrix, order);
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return m_data->status = m_data->state.world.Translate(dx, dy, order);
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return m_data->status = m_data->state.world.Scale(sx, sy, order);
}

Status Graphics::RotateTransform(REAL degrees, MatrixOrder order)
{
    return m_data->status = m_data->state.world.Rotate(degrees, order);
}

// Combines a region with the current clip. An absent path stands for an infinite area on both
// sides, so the modes have to treat it separately. The region is mapped with the transform in
// force now; later transform changes do not move the clip.
Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    if (!region)
        return m_data->status = InvalidParameter;
    std::optional<QPainterPath> device;
    if (region->Data().area)
        device = m_data->DeviceTransform().map(*region->Data().area);
    auto& clip = m_data->state.deviceClip;
    switch (mode) {
    case CombineModeReplace:
        clip = device;
        break;
    case CombineModeIntersect:
        if (device)
            clip = clip ? clip->intersected(*device) : *device;
        break;
    case CombineModeUnion:
        // A union with an infinite operand is infinite, so a set clip is dropped and an unset one
        // stays unset.
        if (!device)
            clip.reset();
        else if (clip)
            clip = clip->united(*device);
        break;
    case CombineModeExclude:
        // Subtraction needs an outline to cut from, so an infinite clip first becomes a huge
        // rectangle. Excluding an infinite region leaves an empty path, which is a set clip that
        // admits nothing, unlike an unset one that admits everything.
        if (!clip) {
            QPainterPath all;
            all.addRect(QRectF(detail::kInfiniteRegionOrigin, detail::kInfiniteRegionOrigin,
                               detail::kInfiniteRegionSize, detail::kInfiniteRegionSize));
            clip = all;
        }
        clip = device ? clip->subtracted(*device) : QPainterPath();
        break;
    default:
        return m_data->status = NotImplemented;
    }
    return m_data->status = Ok;
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    const Region region(rect);
    return SetClip(&region, mode);
}

Status Graphics::GetClip(Region* region) const
{
    if (!region)
        return InvalidParameter;
    if (!m_data->state.deviceClip) {
        region->MakeInfinite();
        return Ok;
    }
    // The clip is stored in pixels and goes back through the inverse of the current transform:
    // with a page factor of 2 and no world transform, a pixel edge at 100 is returned as 50.
    region->Data().area = m_data->DeviceTransform().inverted().map(*m_data->state.deviceClip);
    return Ok;
}

Status Graphics::GetClipBounds(RectF* bounds) const
{
    Region region;
    GetClip(&region);
    return region.GetBounds(bounds, this);
}

Status Graphics::IntersectClip(const RectF& rect)
{
    return SetClip(rect, CombineModeIntersect);
}
Status Graphics::IntersectClip(const Region* region)
{
    return SetClip(region, CombineModeIntersect);
}

Status Graphics::ResetClip()
{
    m_data->state.deviceClip.reset();
    return m_data->status = Ok;
}

bool Graphics::IsClipEmpty() const
{
    return m_data->state.deviceClip && m_data->state.deviceClip->isEmpty();
}

// The returned value is the new depth of the stack, counted from 1, which leaves 0 free as an
// invalid value in Restore.
GraphicsState Graphics::Save()
{
    m_data->saved.push_back(m_data->state);
    return static_cast<GraphicsState>(m_data->saved.size());
}

// Goes back to the given state and discards it together with those saved after it. After two
// saves, Restore(1) brings back the first and empties the stack, so a following Restore(2) is
// refused.
Status Graphics::Restore(GraphicsState state)
{
    if (state == 0 || state > m_data->saved.size())
        return m_data->status = InvalidParameter;
    m_data->state = m_data->saved[state - 1];
    m_data->saved.resize(state - 1);
    return m_data->status = Ok;
}

Status Graphics::Clear(const Color& color)
{
    QPainter* p = m_data->Begin();
    if (!p)
        return m_data->status = m_data->drawable ? GenericError : Ok;
    p->save();
    // The identity transform lets the target's pixel rectangle be used directly, while the clip
    // set by Begin still applies. Source mode replaces pixels, so a transparent colour really
    // clears them, where blending would leave them as they were.
    p->resetTransform();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(m_data->target->rect(), detail::ToQColor(color.GetValue()));
    p->restore();
    return m_data->status = Ok;
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    if (!brush)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin())
        p->fillRect(QRectF(rect.X, rect.Y, rect.Width, rect.Height), detail::ToQColor(brush->FillColor()));
    return m_data->status = Ok;
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return FillRectangle(brush, RectF(x, y, width, height));
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect)
{
    if (!pen)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin()) {
        QRectF r(rect.X, rect.Y, rect.Width, rect.Height);
        // An inset pen lies wholly inside the rectangle.
        if (pen->GetAlignment() == PenAlignmentInset) {
            // The stroke is centred on its outline, so each edge moves in by half the pen width: a
            // rectangle 100 wide with a pen of width 4 is outlined 96 wide, starting 2 further in.
            const qreal half = pen->GetWidth() * 0.5;
            r.adjust(half, half, -half, -half);
        }
        p->setPen(m_data->DevicePen(*pen));
        // Qt would otherwise fill the shape with a brush left by an earlier call.
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
    }
    return m_data->status = Ok;
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return DrawRectangle(pen, RectF(x, y, width, height));
}

namespace gdiplus_graphics {

// The arrow head of a custom cap at `tip`, pointing away from `from`.
void DrawArrowHead(QPainter& p, const QPen& stroke, const CustomLineCap* cap, QPointF from, QPointF tip)
{
    const auto* arrow = dynamic_cast<const AdjustableArrowCap*>(cap);
    const QPointF d = tip - from;
    const qreal length = std::hypot(d.x(), d.y());
    // A cap that is null or of another type casts to null and gets no head. Neither do coinciding
    // points, which give no direction and would cause a division by zero below.
    if (!arrow || length <= 0)
        return;
    const qreal scale = std::sqrt(std::abs(p.transform().determinant()));
    // Arrow sizes count in pen widths. A cosmetic pen is one pixel wide on the device, which in
    // world units is 1 / scale, for example 0.5 at a scale of 2.
    const qreal w = stroke.isCosmetic() && scale > 0 ? 1 / scale : stroke.widthF();
    const QPointF along = d / length;
    const QPointF across(-along.y(), along.x());
    // The base lies behind the tip with a corner on either side: height 3 and width 4 with a pen
    // of width 2 put the base 6 back and the corners 4 out.
    const QPointF base = tip - along * (arrow->GetHeight() * w);
    const QPointF half = across * (arrow->GetWidth() * w / 2);
    const QPointF head[3] = {tip, base + half, base - half};
    if (arrow->IsFilled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(stroke.color());
        p.drawPolygon(head, 3);
    } else {
        p.setPen(stroke);
        p.drawLine(head[1], tip);
        p.drawLine(head[2], tip);
    }
}

// Each head points outward from the neighbouring point, so at the start the direction runs from
// the second point to the first. A single point has no direction, hence the minimum of two.
void DrawCaps(QPainter& p, const QPen& stroke, const Pen& pen, const QPointF* points, int count)
{
    if (count < 2)
        return;
    if (pen.GetStartCap() == LineCapCustom)
        DrawArrowHead(p, stroke, pen.GetCustomStartCap(), points[1], points[0]);
    if (pen.GetEndCap() == LineCapCustom)
        DrawArrowHead(p, stroke, pen.GetCustomEndCap(), points[count - 2], points[count - 1]);
}

} // namespace gdiplus_graphics

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!pen)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin()) {
        const QPen stroke = m_data->DevicePen(*pen);
        p->setPen(stroke);
        const QPointF ends[2] = {QPointF(x1, y1), QPointF(x2, y2)};
        p->drawLine(ends[0], ends[1]);
        gdiplus_graphics::DrawCaps(*p, stroke, *pen, ends, 2);
    }
    return m_data->status = Ok;
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    // The count check also protects the conversion to size_t below, which would turn a negative
    // count into a huge one.
    if (!pen || !points || count < 2)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin()) {
        const QPen stroke = m_data->DevicePen(*pen);
        p->setPen(stroke);
        std::vector<QPointF> q(static_cast<size_t>(count));
        for (INT i = 0; i < count; ++i)
            q[static_cast<size_t>(i)] = QPointF(points[i].X, points[i].Y);
        p->drawPolyline(q.data(), count);
        gdiplus_graphics::DrawCaps(*p, stroke, *pen, q.data(), count);
    }
    return m_data->status = Ok;
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect)
{
    if (!pen)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin()) {
        p->setPen(m_data->DevicePen(*pen));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    }
    return m_data->status = Ok;
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect)
{
    if (!brush)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin()) {
        // Without this, Qt would also stroke the edge with the pen left by an earlier call.
        p->setPen(Qt::NoPen);
        p->setBrush(detail::ToQColor(brush->FillColor()));
        p->drawEllipse(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
    }
    return m_data->status = Ok;
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!brush || !path)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin())
        p->fillPath(path->Data().path, detail::ToQColor(brush->FillColor()));
    return m_data->status = Ok;
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode)
{
    if (!brush || !points || count < 3)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin()) {
        std::vector<QPointF> q(static_cast<size_t>(count));
        for (INT i = 0; i < count; ++i)
            q[static_cast<size_t>(i)] = QPointF(points[i].X, points[i].Y);
        p->setPen(Qt::NoPen);
        p->setBrush(detail::ToQColor(brush->FillColor()));
        // Where the outline crosses itself, odd-even filling leaves areas enclosed twice empty, as
        // in the middle of a five-pointed star drawn in one stroke, and winding fills them.
        p->drawPolygon(q.data(), count, mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    }
    return m_data->status = Ok;
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    if (!pen || !points || count < 2)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin()) {
        std::vector<QPointF> q(static_cast<size_t>(count));
        for (INT i = 0; i < count; ++i)
            q[static_cast<size_t>(i)] = QPointF(points[i].X, points[i].Y);
        p->setPen(m_data->DevicePen(*pen));
        p->setBrush(Qt::NoBrush);
        // drawPolygon joins the last point to the first, so callers need not repeat it.
        p->drawPolygon(q.data(), count);
    }
    return m_data->status = Ok;
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!pen || !path)
        return m_data->status = InvalidParameter;
    if (QPainter* p = m_data->Begin())
        p->strokePath(path->Data().path, m_data->DevicePen(*pen));
    return m_data->status = Ok;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush)
{
    if (!font || !brush || font->GetLastStatus() != Ok)
        return m_data->status = InvalidParameter;
    QPainter* p = m_data->Begin();
    if (!p)
        return m_data->status = Ok;
    // The painter will multiply by the page factor, so sizes in physical units are divided by it
    // first. At 96 dpi, 12 points are 16 pixels; on a UnitPoint page the factor is 1.333, giving
    // an em of 12 that is drawn at 16. Pixel and world sizes already are world units.
    const REAL em = font->EmPixels(m_data->dpiY) /
                    (font->GetUnit() == UnitPixel || font->GetUnit() == UnitWorld ? 1.0f : m_data->PageFactor());
    detail::LaidText laid = detail::LayoutText(gdiplus_graphics::Safe(text), length,
                                               QString::fromWCharArray(font->GetFamilyName().GetString()),
                                               font->GetStyle(), em, layoutRect, format);
    // The clip rectangle is in world units, so it is set before the text transform replaces the
    // one from Begin. With no device clip there is nothing to intersect, hence the replace mode.
    if (laid.clip)
        p->setClipRect(QRectF(laid.clipRect.X, laid.clipRect.Y, laid.clipRect.Width, laid.clipRect.Height),
                       m_data->state.deviceClip ? Qt::IntersectClip : Qt::ReplaceClip);
    p->setTransform(laid.fontToWorld * m_data->DeviceTransform());
    p->setPen(detail::ToQColor(brush->FillColor()));
    laid.layout->draw(p, QPointF(0, 0));
    // On an open printer page the text is also queued with its transforms and clip, in addition to
    // being painted into the bitmap.
    if (m_data->printer && m_data->printer->page) {
        ui::detail::PrintedText printed;
        printed.layoutToDevice = laid.fontToWorld * m_data->DeviceTransform();
        printed.worldToDevice = m_data->DeviceTransform();
        printed.clipped = laid.clip;
        printed.clip = QRectF(laid.clipRect.X, laid.clipRect.Y, laid.clipRect.Width, laid.clipRect.Height);
        // The layout is handed over last, after it has been drawn; it must not be used through
        // laid from here on.
        printed.layout = std::move(laid.layout);
        m_data->printer->texts.push_back(std::move(printed));
    }
    return m_data->status = Ok;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush)
{
    return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* format, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const
{
    if (!font || !boundingBox || font->GetLastStatus() != Ok)
        return m_data->status = InvalidParameter;
    // Uses the same em as DrawString, so that measured and drawn text agree. No painter is
    // involved, which lets measuring work on a context that cannot be drawn on.
    const REAL em = font->EmPixels(m_data->dpiY) /
                    (font->GetUnit() == UnitPixel || font->GetUnit() == UnitWorld ? 1.0f : m_data->PageFactor());
    const detail::LaidText laid = detail::LayoutText(gdiplus_graphics::Safe(text), length,
                                                     QString::fromWCharArray(font->GetFamilyName().GetString()),
                                                     font->GetStyle(), em, layoutRect, format);
    *boundingBox = laid.bounds;
    if (codepointsFitted)
        *codepointsFitted = laid.fitted;
    if (linesFilled)
        *linesFilled = laid.lines;
    return m_data->status = Ok;
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* boundingBox) const
{
    return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               RectF* boundingBox) const
{
    return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

} // namespace Gdiplus
