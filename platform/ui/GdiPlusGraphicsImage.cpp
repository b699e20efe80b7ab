// Pictures drawn on the GDI+ stand-in's surface.
#include "ui/GdiPlusGraphics.h"

#include "ui/detail/GdiPlusData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Gdiplus {

namespace gdiplus_graphics_image {

// The weights of one output pixel's source pixels for a reduction by `scale`: every source
// pixel whose centre lies in the output pixel's footprint counts once.
struct Span {
    // Weight k belongs to source pixel first + k.
    int first = 0;
    std::vector<float> weights;
};

std::vector<Span> BoxSpans(int inSize, int outSize)
{
    // Source pixels per output pixel. DrawReduced asks only for axes that shrink, so this is above
    // 1 and each footprint holds at least one pixel centre.
    const double scale = static_cast<double>(inSize) / outSize;
    std::vector<Span> spans(static_cast<size_t>(outSize));
    for (int i = 0; i < outSize; ++i) {
        // Five pixels into two gives a scale of 2.5: output 0 has its centre at 1.25 and takes
        // pixels 0 to 2, output 1 has its centre at 3.75 and takes pixels 3 and 4.
        const double centre = (i + 0.5) * scale, support = scale * 0.5;
        const int lo = std::max(static_cast<int>(centre - support + 0.5), 0);
        const int hi = std::min(static_cast<int>(centre + support + 0.5), inSize);
        Span& s = spans[static_cast<size_t>(i)];
        s.first = lo;
        float total = 0;
        for (int j = lo; j < hi; ++j) {
            const double x = (j - centre + 0.5) / scale;
            // The range is open on the left and closed on the right, so a centre lying on the
            // border of two footprints is counted once. In the five-to-two case pixel 2 gives
            // exactly 0.5 for output 0 and belongs there alone.
            const float w = x > -0.5 && x <= 0.5 ? 1.0f : 0.0f;
            s.weights.push_back(w);
            total += w;
        }
        // The weights of a span add up to 1, which keeps the brightness: three source pixels weigh
        // a third each. The test keeps an empty sum from being divided by.
        for (float& w : s.weights)
            w = total > 0 ? w / total : 0;
    }
    return spans;
}

// One pass along rows (horizontal) or columns of premultiplied ARGB pixels.
QImage ReduceAlong(const QImage& in, int outSize, bool horizontal)
{
    const int inSize = horizontal ? in.width() : in.height();
    const std::vector<Span> spans = BoxSpans(inSize, outSize);
    QImage out(horizontal ? outSize : in.width(), horizontal ? in.height() : outSize,
               QImage::Format_ARGB32_Premultiplied);
    const int lines = horizontal ? in.height() : in.width();
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < outSize; ++i) {
            const Span& span = spans[static_cast<size_t>(i)];
            // Premultiplied channels may be averaged independently: an opaque red pixel and a
            // fully transparent one give alpha 128 and red 128, which is half-transparent pure red
            // without a dark fringe.
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const int j = span.first + static_cast<int>(k);
                const QRgb p = horizontal ? reinterpret_cast<const QRgb*>(in.constScanLine(line))[j]
                                          : reinterpret_cast<const QRgb*>(in.constScanLine(j))[line];
                const float w = span.weights[k];
                acc[0] += w * static_cast<float>(qAlpha(p));
                acc[1] += w * static_cast<float>(qRed(p));
                acc[2] += w * static_cast<float>(qGreen(p));
                acc[3] += w * static_cast<float>(qBlue(p));
            }
            // All four channels share the same weights and rounding, so no colour ends up above
            // its alpha, as the premultiplied format requires.
            const auto b = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
            const QRgb value = qRgba(b(acc[1]), b(acc[2]), b(acc[3]), b(acc[0]));
            if (horizontal)
                reinterpret_cast<QRgb*>(out.scanLine(line))[i] = value;
            else
                reinterpret_cast<QRgb*>(out.scanLine(i))[line] = value;
        }
    }
    return out;
}

// A picture made smaller without turning is averaged over each device pixel first, as the
// high-quality modes filter before they sample: a plain sampling would drop thin lines.
bool DrawReduced(QPainter& painter, const QImage& picture, const QRectF& target, const QRectF& source,
                 InterpolationMode mode)
{
    const QTransform t = painter.transform();
    // A false return means that nothing was drawn and the painter is as it was, so DrawImage can
    // go on to Qt's own scaling.
    if (mode != InterpolationModeHighQuality && mode != InterpolationModeHighQualityBilinear &&
        mode != InterpolationModeHighQualityBicubic)
        return false;
    // The reduction works on whole device rows and columns, so a turned, sheared or mirrored
    // transform is refused. The source must also be whole pixels inside the picture, because it is
    // cut out with copy: a source starting at 10.5 goes to Qt's scaling instead.
    if (t.m12() != 0 || t.m21() != 0 || t.m11() <= 0 || t.m22() <= 0 || !picture.rect().contains(source.toRect()) ||
        source.toRect() != source)
        return false;
    const QRectF device = t.mapRect(target);
    // The edges are rounded, not the size, so two pictures that share an edge neither overlap nor
    // leave a gap. QRect takes its last pixel inclusively, hence the -1: edges 10.4 and 20.6 round
    // to 10 and 21 and cover pixels 10 to 20.
    const QRect whole(QPoint(qRound(device.left()), qRound(device.top())),
                      QPoint(qRound(device.right()) - 1, qRound(device.bottom()) - 1));
    // Nothing is left to do here when the target rounds to no pixels or neither axis gets smaller.
    if (whole.width() <= 0 || whole.height() <= 0 ||
        (whole.width() >= source.width() && whole.height() >= source.height()))
        return false;
    QImage reduced = picture.copy(source.toRect()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (whole.width() < reduced.width())
        reduced = ReduceAlong(reduced, whole.width(), true);
    if (whole.height() < reduced.height())
        reduced = ReduceAlong(reduced, whole.height(), false);
    // Reached when one axis shrinks and the other grows: 100 by 100 into 50 by 200 is 50 by 100
    // after the averaging, and only the height is stretched here.
    if (reduced.size() != whole.size())
        reduced = reduced.scaled(whole.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The target is already in device pixels, so the world transform must not be applied a second
    // time. The identity stays set on return, and the caller draws nothing more after it.
    painter.setTransform(QTransform());
    painter.drawImage(whole.topLeft(), reduced);
    return true;
}

}  // namespace gdiplus_graphics_image

Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
        return m_data->status = InvalidParameter;
    m_data->state.interpolation = mode;
    return m_data->status = Ok;
}

InterpolationMode Graphics::GetInterpolationMode() const { return m_data->state.interpolation; }

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode)
{
    if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf)
        return m_data->status = InvalidParameter;
    m_data->state.pixelOffset = mode;
    return m_data->status = Ok;
}

PixelOffsetMode Graphics::GetPixelOffsetMode() const { return m_data->state.pixelOffset; }

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    if (!image || image->Data().image.isNull())
        return m_data->status = InvalidParameter;
    // The picture's own size: its pixels at its resolution, in world units of the page mapping.
    const detail::ImageData& d = image->Data();
    // A page factor of zero or less counts as 1, so the sizes below are never divided by zero.
    const REAL factor = m_data->PageFactor() > 0 ? m_data->PageFactor() : 1;
    // A picture 200 pixels wide at 96 dots per inch, on a surface of 192, becomes 400 units wide
    // at a page factor of 1 and 200 units at a factor of 2.
    const REAL width = static_cast<REAL>(d.image.width()) * (m_data->dpiX / d.dpiX) / factor;
    const REAL height = static_cast<REAL>(d.image.height()) * (m_data->dpiY / d.dpiY) / factor;
    return DrawImage(image, RectF(x, y, width, height), 0, 0, static_cast<REAL>(d.image.width()),
                     static_cast<REAL>(d.image.height()), UnitPixel, nullptr);
}

Status Graphics::DrawImage(Image* image, const RectF& dest)
{
    if (!image || image->Data().image.isNull())
        return m_data->status = InvalidParameter;
    const QImage& picture = image->Data().image;
    return DrawImage(image, dest, 0, 0, static_cast<REAL>(picture.width()), static_cast<REAL>(picture.height()),
                     UnitPixel, nullptr);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    return DrawImage(image, RectF(x, y, width, height));
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                           Unit srcUnit, const ImageAttributes* attributes)
{
    return DrawImage(image,
                     RectF(static_cast<REAL>(dest.X), static_cast<REAL>(dest.Y), static_cast<REAL>(dest.Width),
                           static_cast<REAL>(dest.Height)),
                     static_cast<REAL>(srcX), static_cast<REAL>(srcY), static_cast<REAL>(srcWidth),
                     static_cast<REAL>(srcHeight), srcUnit, attributes);
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit srcUnit, const ImageAttributes* attributes)
{
    // The other overloads end up here, so the source rectangle is checked in this one place.
    if (!image || image->Data().image.isNull() || srcWidth <= 0 || srcHeight <= 0)
        return m_data->status = InvalidParameter;
    if (srcUnit != UnitPixel)
        return m_data->status = NotImplemented;
    // A surface without a painter has nowhere to draw; that counts as success, not as an error.
    QPainter* p = m_data->Begin();
    if (!p)
        return m_data->status = Ok;
    // QImage shares its pixels until one side writes, so changes made by the attributes stay in
    // this local picture and the caller's image keeps its own.
    QImage picture = image->Data().image;
    if (attributes)
        attributes->Apply(picture);
    const InterpolationMode mode = m_data->state.interpolation;
    const bool smooth = mode != InterpolationModeNearestNeighbor && mode != InterpolationModeLowQuality;
    p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const QRectF target(dest.X, dest.Y, dest.Width, dest.Height), source(srcX, srcY, srcWidth, srcHeight);
    // The attributes are applied before this point, so the averaging mixes colours that are
    // already adjusted.
    if (smooth && gdiplus_graphics_image::DrawReduced(*p, picture, target, source, mode))
        return m_data->status = Ok;
    p->drawImage(target, picture, source);
    return m_data->status = Ok;
}

}  // namespace Gdiplus
