// Pens of the GDI+ stand-in: colour or brush fill, width in world units, dashes, caps, joins
// and alignment. Custom caps are kept and handed back; strokes end flat where one is set.
#pragma once

#include "ui/GdiPlusBrush.h"

#include <memory>
#include <vector>

namespace Gdiplus {

class PLATFORM_UI_EXPORT CustomLineCap {
public:
    CustomLineCap() = default;
    virtual ~CustomLineCap() = default;
    virtual CustomLineCap* Clone() const { return new CustomLineCap(*this); }
};

// An arrow head: `height` long and `width` wide at its base, both in multiples of the pen's
// width. Painters have no custom caps here, so lines with it end in a head drawn after the
// stroke (filled, or as two strokes when not filled).
class PLATFORM_UI_EXPORT AdjustableArrowCap : public CustomLineCap {
public:
    AdjustableArrowCap(REAL height, REAL width, BOOL isFilled = TRUE)
        : m_height(height), m_width(width), m_filled(isFilled)
    {
    }
    CustomLineCap* Clone() const override { return new AdjustableArrowCap(*this); }
    Status SetHeight(REAL height) { m_height = height; return Ok; }
    REAL GetHeight() const { return m_height; }
    Status SetWidth(REAL width) { m_width = width; return Ok; }
    REAL GetWidth() const { return m_width; }
    Status SetFillState(BOOL filled) { m_filled = filled; return Ok; }
    BOOL IsFilled() const { return m_filled; }

private:
    REAL m_height;
    REAL m_width;
    BOOL m_filled;
};

class PLATFORM_UI_EXPORT Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    Pen* Clone() const;

    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetBrush(const Brush* brush);
    // The fill brush, or null when the pen draws in its colour.
    const Brush* GetBrush() const { return m_brush.get(); }
    Status SetWidth(REAL width);
    REAL GetWidth() const { return m_width; }
    Status SetDashStyle(DashStyle style);
    DashStyle GetDashStyle() const { return m_dashStyle; }
    // Lengths in multiples of the width; sets the Custom style.
    Status SetDashPattern(const REAL* dashes, INT count);
    INT GetDashPatternCount() const { return static_cast<INT>(m_dashes.size()); }
    Status GetDashPattern(REAL* dashes, INT count) const;
    Status SetAlignment(PenAlignment alignment);
    PenAlignment GetAlignment() const { return m_alignment; }
    Status SetLineJoin(LineJoin join);
    LineJoin GetLineJoin() const { return m_join; }
    Status SetStartCap(LineCap cap);
    Status SetEndCap(LineCap cap);
    Status SetDashCap(DashCap cap);
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    LineCap GetStartCap() const { return m_startCap; }
    LineCap GetEndCap() const { return m_endCap; }
    DashCap GetDashCap() const { return m_dashCap; }
    // A null cap removes a custom cap; a cap sets the Custom cap style.
    Status SetCustomStartCap(const CustomLineCap* cap);
    Status SetCustomEndCap(const CustomLineCap* cap);
    const CustomLineCap* GetCustomStartCap() const { return m_customStart.get(); }
    const CustomLineCap* GetCustomEndCap() const { return m_customEnd.get(); }
    Status GetLastStatus() const { return m_status; }

private:
    Status Record(Status status) { return m_status = status; }

    Color m_color;
    REAL m_width;
    std::unique_ptr<Brush> m_brush;
    DashStyle m_dashStyle = DashStyleSolid;
    std::vector<REAL> m_dashes;
    PenAlignment m_alignment = PenAlignmentCenter;
    LineJoin m_join = LineJoinMiter;
    LineCap m_startCap = LineCapFlat;
    LineCap m_endCap = LineCapFlat;
    DashCap m_dashCap = DashCapFlat;
    std::unique_ptr<CustomLineCap> m_customStart;
    std::unique_ptr<CustomLineCap> m_customEnd;
    Status m_status = Ok;
};

}  // namespace Gdiplus
