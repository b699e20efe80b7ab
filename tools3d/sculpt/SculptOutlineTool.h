// What the sculpt tools drawn on a 2D line component (a spline, a freehand stroke or a traced
// polyline) share over it: the frame that reaches the viewer, the tool-attribute gate on
// selection, and Escape clearing the outline. `Tool` is the tool itself, whose kAttribute the
// frame is built with again when the tool is copied.
#pragma once

#include "sculpt/SculptFrame.h"

#include <utility>

class CVView;

template <class Tool, class Line>
class CVSculptOutlineTool : public Line {
public:
    int KeyDown(unsigned int key, unsigned int, unsigned int) override
    {
        if (key != sculpt::kEscape || !Active() || OutlinePoints() == 0)
            return 0;
        this->Reset();
        return 2;
    }
    int IsSelected() override { return Active() ? Line::IsSelected() : 0; }
    int Select(POINT* point) override { return Active() ? Line::Select(point) : 0; }

    int IsValidToolAttribute() const { return m_frame.IsValidToolAttribute(); }

protected:
    template <class... Extra>
    explicit CVSculptOutlineTool(CVView* view, Extra&&... extra)
        : Line(view, std::forward<Extra>(extra)...), m_view(view), m_frame(view, this, Tool::kAttribute)
    {
    }
    CVSculptOutlineTool(const CVSculptOutlineTool& other)
        : Line(other), m_view(other.m_view), m_frame(other.m_view, this, Tool::kAttribute), m_cutSent(other.m_cutSent)
    {
    }
    CVSculptOutlineTool& operator=(const CVSculptOutlineTool& other)
    {
        if (this == &other)
            return *this;
        Line::operator=(other);
        m_view = other.m_view;
        m_frame = CVSculptFrame(other.m_view, this, Tool::kAttribute);
        m_cutSent = other.m_cutSent;
        return *this;
    }
    ~CVSculptOutlineTool() override = default;

    bool Active() const { return IsValidToolAttribute() && this->m_enabled; }

    CVView* m_view;
    CVSculptFrame m_frame;
    int m_cutSent = 0;

private:
    // A spline keeps its points in m_curve, the freehand components in m_line.
    int OutlinePoints() const
    {
        if constexpr (requires { this->m_curve; })
            return this->m_curve.GetNumPoint();
        else
            return this->m_line.GetNumPoint();
    }
};
