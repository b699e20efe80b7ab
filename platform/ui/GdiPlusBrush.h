// Brushes of the GDI+ stand-in; only solid fills are drawn.
#pragma once

#include "ui/GdiPlusTypes.h"

namespace Gdiplus {

class PLATFORM_UI_EXPORT Brush {
public:
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    // The colour the layer fills with.
    virtual ARGB FillColor() const = 0;
    Status GetLastStatus() const { return m_status; }

protected:
    Status m_status = Ok;
};

class PLATFORM_UI_EXPORT SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : m_color(color) {}
    Brush* Clone() const override { return new SolidBrush(m_color); }
    ARGB FillColor() const override { return m_color.GetValue(); }
    Status GetColor(Color* color) const { if (!color) return InvalidParameter; *color = m_color; return Ok; }
    Status SetColor(const Color& color) { m_color = color; return Ok; }

private:
    Color m_color;
};

}  // namespace Gdiplus
