/*
 * Tracks the box that a drag spans and paints it as a dotted outline. StartDragging either grabs a
 * part of the existing shape in m_hit or, under the matching tool, remembers the press in
 * m_anchor. Dragging then moves that part or stretches a new shape, and EndDragging puts the
 * corners in order. Update replaces the local shape by the one in the image's parameter, so a
 * shape dragged here lasts until the next accepted notice.
 */
#include "Fendrix/VUIShutterBoxEdge.h"

#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"

CVUIShutterBoxEdge::CVUIShutterBoxEdge(bool ellipse, unsigned int tool, unsigned int shapeId)
    : CVUIComponent(0), m_ellipse(ellipse), m_tool(tool), m_shapeId(shapeId)
{
}

CVUIShutterBoxEdge::~CVUIShutterBoxEdge() = default;

void CVUIShutterBoxEdge::AdjustPoint()
{
    m_shape = fendrixshutter::Normalised(m_shape);
}

int CVUIShutterBoxEdge::HitTestPoint(POINT* point) const
{
    return point != nullptr ? fendrixshutter::HandleHit(m_shape, *point) : 0;
}

int CVUIShutterBoxEdge::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    const int handle = HitTestPoint(point);
    // The handles are asked first, so a point on both a handle and the ring counts as the handle.
    return handle != 0 ? handle : fendrixshutter::RingHit(m_shape, *point, m_ellipse);
}

int CVUIShutterBoxEdge::UpdateParam()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    RECT read{-1, -1, -1, -1};
    int on = 0;
    if (param != nullptr)
        param->GetParam(fendrixshutter::ShutterId(m_shapeId, fendrixshutter::ImageIndex(this, param)), &read, &on);
    // Without a parameter set the flag stays 0, which gives the same empty shape as a shutter that
    // is off.
    m_shape = on != 0 ? read : RECT{-1, -1, -1, -1};
    return 0;
}

int CVUIShutterBoxEdge::Update(CVSubject*, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    const bool otherKind = id != m_shapeId && (id == corbant::kShutterEllipse || id == corbant::kShutterRectangle ||
                                               id == corbant::kShutterPolyline);
    if (!fendrixshutter::IsGeometryNotice(id) && !otherKind)
        return 0;
    return UpdateParam();
}

void CVUIShutterBoxEdge::MoveByHit(const POINT& point)
{
    if (m_hit >= 2)
        AdjustPoint();
    fendrixshutter::MoveBoxPart(m_shape, m_hit, point.x - m_last.x, point.y - m_last.y);
    // The offset is counted from the previous point. If m_last stayed at 100 while the pointer
    // went to 105 and 108, the shape would shift by 5 and then by 8 instead of 3.
    m_last = point;
}

bool CVUIShutterBoxEdge::Stretch(const POINT& point)
{
    // A point equal to the press is no stretch, so a plain click leaves the old shape alone.
    if (fendrixshutter::ToolState(this) != m_tool || (point.x == m_anchor.x && point.y == m_anchor.y))
        return false;
    // The first moved point turns the press into the fixed corner and clears the anchor. A press
    // at (40,30) followed by (60,50) and (90,80) gives left 40 and top 30 once, while right and
    // bottom go on to 90 and 80.
    if (m_anchor.x != -1 || m_anchor.y != -1) {
        m_shape.left = m_anchor.x;
        m_shape.top = m_anchor.y;
        m_anchor = POINT{-1, -1};
    }
    m_shape.right = point.x;
    m_shape.bottom = point.y;
    return true;
}

int CVUIShutterBoxEdge::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    m_hit = HitTest(point);
    if (m_hit >= 1 && m_hit <= 5)
        m_last = *point;
    else if (fendrixshutter::ToolState(this) == m_tool && (flags & MK_LBUTTON) != 0)
        m_anchor = *point;
    return 0;
}

int CVUIShutterBoxEdge::Dragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || (flags & MK_LBUTTON) == 0)
        return 0;
    if (m_hit >= 1 && m_hit <= 5) {
        MoveByHit(*point);
        return 0;
    }
    if (!Stretch(*point))
        return 0;
    m_outline = 1;
    return 1;
}

int CVUIShutterBoxEdge::EndDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr || (flags & MK_LBUTTON) == 0)
        return 0;
    if (m_hit >= 1 && m_hit <= 5) {
        MoveByHit(*point);
        if (m_hit >= 2)
            AdjustPoint();
    } else if (fendrixshutter::ToolState(this) == m_tool) {
        if (Stretch(*point))
            AdjustPoint();
        // Cleared even when the release point made no shape, so the outline ends with the gesture.
        m_outline = 0;
    }
    m_hit = 0;
    return 0;
}

int CVUIShutterBoxEdge::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    if (m_outline == 1) {
        // The ellipse's outline leaves the caller's background mode as it found it.
        const int oldMode = m_ellipse ? dc->SetBkMode(TRANSPARENT) : 0;
        fendrixshutter::DrawDottedOutline(dc, m_shape, m_ellipse);
        if (m_ellipse)
            dc->SetBkMode(oldMode);
    }
    return 2;
}
