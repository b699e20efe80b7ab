// Graphics paths of the GDI+ stand-in: rectangles, lines and texts as outlines.
#pragma once

#include "ui/GdiPlusFont.h"
#include "ui/GdiPlusStringFormat.h"

#include <memory>

namespace Gdiplus {

namespace detail {
struct PathData;
}

class PLATFORM_UI_EXPORT GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillModeAlternate);
    ~GraphicsPath();
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;
    GraphicsPath* Clone() const;

    Status AddRectangle(const RectF& rect);
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    // Joins the arc to the current figure with a line, as GDI+ does; angles in degrees,
    // clockwise on the screen.
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddEllipse(const RectF& rect);
    // The glyph outlines of the text laid out in the rectangle as DrawString would; emSize
    // is in world units.
    Status AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                     const RectF& layoutRect, const StringFormat* format);
    Status CloseFigure();
    Status Reset();
    Status GetBounds(RectF* bounds) const;
    Status GetLastStatus() const { return m_status; }

    detail::PathData& Data() const { return *m_data; }

private:
    std::unique_ptr<detail::PathData> m_data;
    Status m_status = Ok;
};

}  // namespace Gdiplus
