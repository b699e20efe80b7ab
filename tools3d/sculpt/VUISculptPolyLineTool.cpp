/*
 * Passes pointer input on to the freehand line only while Active() holds and returns 0 otherwise,
 * so an idle tool leaves its line alone. Update() hands each notice to the frame with callbacks
 * that show or clear the line, while its reprojection callback just answers 0.
 */
#include "sculpt/VUISculptPolyLineTool.h"

CVUISculptPolyLineTool::CVUISculptPolyLineTool(CVView* view, unsigned int attribute, int showCentre)
    : CVUIFreehandPolyLine(view), m_frame(view, this, attribute)
{
    m_lineWidth = 2;
    m_showCentre = showCentre;
    // Inside a constructor this virtual call stops at this class, so no Reset() of a derived tool
    // runs here.
    Reset();
}

CVUISculptPolyLineTool::~CVUISculptPolyLineTool() = default;

int CVUISculptPolyLineTool::StartDragging(unsigned int flags, POINT* point)
{
    return Active() ? CVUIFreehandPolyLine::StartDragging(flags, point) : 0;
}

int CVUISculptPolyLineTool::Dragging(unsigned int flags, POINT* point)
{
    return Active() ? CVUIFreehandPolyLine::Dragging(flags, point) : 0;
}

int CVUISculptPolyLineTool::EndDragging(unsigned int flags, POINT* point)
{
    return Active() ? CVUIFreehandPolyLine::EndDragging(flags, point) : 0;
}

int CVUISculptPolyLineTool::DClick(unsigned int flags, CPoint point)
{
    return Active() ? CVUIFreehandPolyLine::DClick(flags, point) : 0;
}

int CVUISculptPolyLineTool::Select(POINT* point) { return Active() ? CVUIFreehandPolyLine::Select(point) : 0; }

int CVUISculptPolyLineTool::KeyDown(unsigned int key, unsigned int, unsigned int)
{
    // Escape with no points on the line returns 0 and changes nothing.
    if (key != sculpt::kEscape || !Active() || m_line.GetNumPoint() == 0)
        return 0;
    Reset();
    return 2;
}

int CVUISculptPolyLineTool::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    actions.reproject = [] { return 0; }; // the anchored line comes with the cut
    actions.elevenFollowsAttribute = true;
    return m_frame.Update(packedId, actions);
}
