// The Qt side of the GDI+ stand-in's objects.
#pragma once

#include "ui/GdiPlusTypes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QTextLayout;

namespace ui::detail {
struct PrinterDevice;
}

namespace Gdiplus {
class Font;
class StringFormat;
class Pen;
} // namespace Gdiplus

namespace Gdiplus::detail {

struct PathData {
    QPainterPath path;
};

// An empty optional is the infinite region.
struct RegionData {
    std::optional<QPainterPath> area;
};

// The square that stands for the infinite region where a finite one is needed: 2^23 units a
// side, centred on the origin.
constexpr float kInfiniteRegionOrigin = -4194304.0F;
constexpr float kInfiniteRegionSize = 8388608.0F;

struct ImageData {
    QImage image;
    bool opaque = false; // an RGB format: saved without alpha
    REAL dpiX = 96;
    REAL dpiY = 96;
};

struct GraphicsState {
    Matrix world;
    Unit pageUnit = UnitDisplay;
    REAL pageScale = 1;
    std::optional<QPainterPath> deviceClip;
    SmoothingMode smoothing = SmoothingModeNone;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
};

struct GraphicsData {
    QImage scratch; // the surface of a measuring-only graphics
    QImage* target = nullptr;
    bool drawable = false;
    std::unique_ptr<QPainter> painter;
    REAL dpiX = 96;
    REAL dpiY = 96;
    GraphicsState state;
    std::vector<GraphicsState> saved;
    Status status = Ok;
    // Set on a printer's context: the texts drawn are also kept for the page's file.
    std::shared_ptr<ui::detail::PrinterDevice> printer;

    // World to device: the world transform, then the page unit and scale.
    QTransform DeviceTransform() const;
    // Device pixels per world unit of the page mapping (the world transform left out).
    REAL PageFactor() const;
    // The pen in device terms: never thinner than one device pixel.
    QPen DevicePen(const Pen& pen) const;
    // The painter set up for one drawing call, or null when nothing can be drawn.
    QPainter* Begin();
};

QTransform ToQt(const Matrix& m);
QColor ToQColor(ARGB argb);
QPen ToQPen(const Pen& pen);

// A text laid out as DrawString places it: in font space (pixel size kTextReferencePixels)
// with the map from font space to world.
struct LaidText {
    std::unique_ptr<QTextLayout> layout;
    QTransform fontToWorld;
    RectF bounds;   // in world units
    RectF clipRect; // the layout rectangle, when the text is clipped to it
    bool clip = false;
    int lines = 0;
    int fitted = 0;
    ~LaidText();
    LaidText();
    LaidText(LaidText&&) noexcept;
};

LaidText LayoutText(const WCHAR* text, INT length, const QString& family, INT style, REAL emWorld, const RectF& rect,
                    const StringFormat* format);
QPainterPath TextOutline(const LaidText& laid);

} // namespace Gdiplus::detail
