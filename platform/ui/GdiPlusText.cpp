// Text layout of the GDI+ stand-in. Fonts are laid out at one reference pixel size and the
// result is scaled to the em size, so fractional sizes measure and draw exactly.
#include "ui/GdiPlusStringFormat.h"
#include "ui/detail/GdiPlusData.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cwchar>

namespace Gdiplus::detail {

namespace gdiplus_text {

constexpr double kReferencePixels = 64.0;
// A relative margin: a box 400 reference pixels wide is treated as 400.04 when lines are broken.
constexpr double kFitTolerance = 1.0e-4;

QFont ReferenceFont(const QString& family, INT style)
{
    QFont font(family);
    font.setPixelSize(static_cast<int>(kReferencePixels));
    font.setBold(style & FontStyleBold);
    font.setItalic(style & FontStyleItalic);
    font.setUnderline(style & FontStyleUnderline);
    font.setStrikeOut(style & FontStyleStrikeout);
    // Hinting would fit glyphs to the pixel grid of the reference size, and those shifts would be
    // scaled along with the text, so it is turned off.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString PlainText(const WCHAR* text, INT length)
{
    // A negative length means the text ends at its null character; otherwise exactly that many
    // characters are read.
    const int n = length < 0 ? static_cast<int>(std::wcslen(text)) : length;
    QString s = QString::fromWCharArray(text, n);
    // The pair must be replaced before the lone carriage return, or one line end would become two.
    // The line separator then breaks lines inside a single QTextLayout.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return s;
}

// Returns the offset of the text's near edge. With a box of 100 and a size of 40, centre gives 30
// and far gives 60; text larger than the box gets a negative offset and sticks out. Without a box
// the origin itself is the anchor, so far gives -40.
double Place(StringAlignment alignment, double box, double size)
{
    if (box > 0)
        return alignment == StringAlignmentCenter ? (box - size) * 0.5 : alignment == StringAlignmentFar ? box - size : 0;
    return alignment == StringAlignmentCenter ? -size * 0.5 : alignment == StringAlignmentFar ? -size : 0;
}

}  // namespace gdiplus_text

LaidText::LaidText() = default;
LaidText::~LaidText() = default;
LaidText::LaidText(LaidText&&) noexcept = default;

LaidText LayoutText(const WCHAR* text, INT length, const QString& family, INT style, REAL emWorld, const RectF& rect,
                    const StringFormat* format)
{
    using namespace gdiplus_text;
    const StringFormat fallback;
    const StringFormat& f = format ? *format : fallback;
    const INT flags = f.GetFormatFlags();
    const bool vertical = flags & StringFormatFlagsDirectionVertical;
    const bool rtl = flags & StringFormatFlagsDirectionRightToLeft;
    const bool wrap = !(flags & StringFormatFlagsNoWrap);
    const bool lineLimit = flags & StringFormatFlagsLineLimit;
    // The size must be above zero because the box is divided by this. At an em size of 16 the
    // scale is 0.25, and a box 100 wide becomes 400 reference pixels.
    const double scale = emWorld / kReferencePixels;
    // Vertical text is laid out as horizontal text and turned at the end, so its lines run along
    // the rectangle's height and stack across its width.
    const double boxW = (vertical ? rect.Height : rect.Width) / scale;
    const double boxH = (vertical ? rect.Width : rect.Height) / scale;

    LaidText laid;
    laid.layout = std::make_unique<QTextLayout>(PlainText(text, length), ReferenceFont(family, style));
    QTextOption option;
    option.setWrapMode(wrap && boxW > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Qt keeps each line at the physical left, also for right-to-left text, because Place does the
    // aligning below; otherwise the two offsets would add up.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    laid.layout->setTextOption(option);

    StringAlignment horizontal = f.GetAlignment();
    // Near and far swap sides for right-to-left text, since Place counts from the left. Centre is
    // the same either way.
    if (rtl && horizontal != StringAlignmentCenter)
        horizontal = horizontal == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear;

    laid.layout->beginLayout();
    double height = 0;
    double width = 0;
    std::vector<QTextLine> kept;
    for (;;) {
        QTextLine line = laid.layout->createLine();
        if (!line.isValid())
            break;
        // A box as wide as the text measured holds it, whatever the rounding of the box's floats.
        line.setLineWidth(wrap && boxW > 0 ? boxW * (1 + kFitTolerance) : 1.0e7);
        // The first line is kept even when it is taller than the box, so a low box still shows
        // some text.
        if (lineLimit && boxH > 0 && !kept.empty() && height + line.height() > boxH + 1e-6) {
            line.setPosition(QPointF(0, 1.0e9));  // laid out past the limit: never shown
            continue;
        }
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
        laid.fitted = line.textStart() + line.textLength();
        kept.push_back(line);
    }
    laid.layout->endLayout();
    laid.lines = static_cast<int>(kept.size());

    const double top = Place(f.GetLineAlignment(), boxH, height);
    double left = 1.0e30;
    double right = -1.0e30;
    // Vertical placing needs the total height, hence this second pass. The kept lines are handles
    // into the layout, so moving them moves its glyphs.
    for (QTextLine& line : kept) {
        const double x = Place(horizontal, boxW, line.naturalTextWidth());
        line.setPosition(QPointF(x, line.position().y() + top));
        left = std::min(left, x);
        right = std::max(right, x + line.naturalTextWidth());
    }
    // With no line the starting values would still be in place and give a huge negative width;
    // this yields a zero-width box at the anchor.
    if (kept.empty())
        left = right = Place(horizontal, boxW, 0);

    QTransform map = QTransform::fromScale(scale, scale);
    // After scaling, (x, y) maps to (right edge - y, top + x): text reads downwards and further
    // lines go to the left. For a rectangle at (10, 20) and 30 wide, (5, 8) lands on (32, 25).
    if (vertical)
        map *= QTransform(0, 1, -1, 0, rect.X + rect.Width, rect.Y);
    else
        map *= QTransform::fromTranslate(rect.X, rect.Y);
    laid.fontToWorld = map;
    const QRectF bounds = map.mapRect(QRectF(left, top, right - left, height));
    laid.bounds = RectF(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    // A box without width or height is only an anchor point, and clipping to it would hide all the
    // text.
    laid.clip = !(flags & StringFormatFlagsNoClip) && rect.Width > 0 && rect.Height > 0;
    laid.clipRect = rect;
    return laid;
}

QPainterPath TextOutline(const LaidText& laid)
{
    QPainterPath path;
    for (const QGlyphRun& run : laid.layout->glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Glyph outlines start at their own origin, so each is shifted to its place in the layout.
        // The sum is still in reference pixels until the transform below takes it to world units.
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    return laid.fontToWorld.map(path);
}

}  // namespace Gdiplus::detail
