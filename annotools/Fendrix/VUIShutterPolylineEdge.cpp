/*
 * Runs the same polyline editing as the polygon shutter, but only for its outline, and never
 * writes the parameter. The gate and Select follow the shutter's rules, while Passed reduces the
 * base's answers so that the shutter still receives the event. m_visible is raised by an accepted
 * press and dropped when the polygon is finished or UpdateParam reads the stored one.
 */
#include "Fendrix/VUIShutterPolylineEdge.h"

#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "ui/WinUserConst.h"

namespace shutterpolylineedge {

constexpr unsigned int kPolygonTool = 10130;

// The base's "handled" answers (1, 2 and above 3) as the 1 that lets the shutter see the event.
int Passed(int result)
{
    // For example 7 and 2 become 1, while 0 and 3 stay as they are.
    return result == 1 || result == 2 || result > 3 ? 1 : result;
}

} // namespace shutterpolylineedge

CVUIShutterPolylineEdge::CVUIShutterPolylineEdge(CVView* view) : CVUIPolyLine(view)
{
    SetLineColour(0xFFFFFF);
    m_selectedColour = 0xFF50FF;
    m_baseLineWidth = 1;
    SetFill(0, m_fillColour);
    SetDrawClosingSegment(1);
    SetLineHitTest(1);
    SetShowVertices(0);
    SetShowCentre(0);
    m_closed = 0;
}

CVUIShutterPolylineEdge::~CVUIShutterPolylineEdge() = default;

bool CVUIShutterPolylineEdge::GateOpen()
{
    return fendrixshutter::ToolState(this) == shutterpolylineedge::kPolygonTool || m_editing != 0;
}

int CVUIShutterPolylineEdge::Reset()
{
    CVUIPolyLine::Reset();
    return 0;
}

int CVUIShutterPolylineEdge::UpdateParam()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVFreehandLine read;
    int on = 0;
    if (param != nullptr)
        param->GetParam(fendrixshutter::ShutterId(corbant::kShutterPolyline, fendrixshutter::ImageIndex(this, param)),
                        &read, &on);
    // A shutter that is off, or a missing parameter set, leaves an empty line.
    m_line = on != 0 ? read : CVFreehandLine();
    m_visible = 0;
    return 0;
}

int CVUIShutterPolylineEdge::Update(CVSubject*, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (!fendrixshutter::IsGeometryNotice(id) && id != corbant::kShutterEllipse &&
        id != corbant::kShutterRectangle && id != corbant::kShutterPolylineOff)
        return 0;
    return UpdateParam();
}

int CVUIShutterPolylineEdge::Select(POINT* point)
{
    if (point == nullptr)
        return 0;
    const int before = CVUIPolyLine::HitTest(point);
    // Grabbing an existing vertex or side opens the gate for the rest of the gesture, whatever the
    // tool.
    if (before == kVertex || before == kBody)
        m_editing = 1;
    if (fendrixshutter::ToolState(this) != shutterpolylineedge::kPolygonTool && m_editing == 0)
        return 0;
    const int result = CVUIPolyLine::Select(point);
    if (m_hit == kBody)
        SetShowVertices(1);
    else if (m_hit == kDrawing)
        SetShowVertices(0);
    return shutterpolylineedge::Passed(result);
}

int CVUIShutterPolylineEdge::StartDragging(unsigned int flags, POINT* point)
{
    if (!GateOpen())
        return 0;
    const int result = shutterpolylineedge::Passed(CVUIPolyLine::StartDragging(flags, point));
    // Only a press the base has handled shows the outline.
    if (result == 1)
        m_visible = 1;
    return result;
}

int CVUIShutterPolylineEdge::Dragging(unsigned int flags, POINT* point)
{
    return GateOpen() ? shutterpolylineedge::Passed(CVUIPolyLine::Dragging(flags, point)) : 0;
}

int CVUIShutterPolylineEdge::EndDragging(unsigned int flags, POINT* point)
{
    int result = 0;
    if (GateOpen()) {
        result = CVUIPolyLine::EndDragging(flags, point);
        // Tested on the raw answer, because Passed would turn 7 into 1. The finished polygon hides
        // the outline and answers 0, leaving the commit to the shutter.
        if (result == 7) {
            m_visible = 0;
            result = 0;
        } else {
            result = shutterpolylineedge::Passed(result);
        }
    }
    // Has to follow the GateOpen call, which reads it.
    m_editing = 0;
    return result;
}

int CVUIShutterPolylineEdge::DClick(unsigned int flags, CPoint point)
{
    if (fendrixshutter::ToolState(this) != shutterpolylineedge::kPolygonTool)
        return 0;
    const int result = CVUIPolyLine::DClick(flags, point);
    // The outline is hidden after any double click under the tool, whether or not it finished the
    // polygon.
    m_visible = 0;
    if (result == 6)
        return 0;
    return result == 1 || result == 2 ? 1 : result;
}

int CVUIShutterPolylineEdge::Draw(CDC* dc)
{
    CVUIPolyLine::Draw(dc);
    // Answers 2 whatever the base's drawing returned.
    return 2;
}
