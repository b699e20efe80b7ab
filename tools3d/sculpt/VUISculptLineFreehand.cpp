/*
 * Turns a freehand polyline into a cut through the volume. The base draws and edits m_line in the
 * view; m_anchor holds its counterpart in the volume and is refreshed on left releases and double
 * clicks, so that Update can lay the line back over the view. Once m_anchored is set, a right
 * press with m_hit at 2 cuts and the wheel there steps the width. Cutting empties both lines, and
 * m_cutSent carries the outcome to the next release.
 */
#include "sculpt/VUISculptLineFreehand.h"

#include "api/framework/VVect4D.h"
#include "api/render3d/VCoordinateConverter.h"
#include "base/PtrArray.h"
#include "sculpt/SculptLineCut.h"

#include <algorithm>
#include <memory>

CVUISculptLineFreehand::CVUISculptLineFreehand(CVView* view)
    : CVSculptOutlineTool(view)
{
    m_lineWidth = 2;
    m_showCentre = 1;
    Reset();
}

CVUISculptLineFreehand::CVUISculptLineFreehand(const CVUISculptLineFreehand& other)
    : CVSculptOutlineTool(other), m_anchor(other.m_anchor), m_anchored(other.m_anchored)
{
}

CVUISculptLineFreehand& CVUISculptLineFreehand::operator=(const CVUISculptLineFreehand& other)
{
    if (this == &other)
        return *this;
    CVSculptOutlineTool::operator=(other);
    m_anchor = other.m_anchor;
    m_anchored = other.m_anchored;
    return *this;
}

CVUISculptLineFreehand::~CVUISculptLineFreehand() { m_anchor.Reset(); }

int CVUISculptLineFreehand::Reset()
{
    m_anchored = 0;
    m_anchor.Reset();
    return CVUIFreehandPolyLine::Reset();
}

int CVUISculptLineFreehand::Draw(CDC* dc) { return m_visible ? CVUIFreehandPolyLine::Draw(dc) : 0; }

void CVUISculptLineFreehand::UpdateMouseCursor()
{
    if (m_mode == 1)
        m_frame.ChangeCursor(sculpt::kCursorDrawing);
    else if (m_mode == 2 && m_hit != 0)
        m_frame.ChangeCursor(sculpt::kCursorOver);
}

int CVUISculptLineFreehand::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    // On an anchored line a right press never reaches the base: it cuts at hit 2 and does nothing
    // elsewhere.
    if ((flags & sculpt::kRight) && m_anchored)
        return m_hit == 2 ? Cut() : 0;
    const int result = CVUIFreehandPolyLine::StartDragging(flags, point);
    // An unanchored right press is still passed to the base, but its result is hidden from the
    // caller.
    return !m_anchored && (flags & sculpt::kRight) ? 0 : result;
}

int CVUISculptLineFreehand::Cut()
{
    const int sent = CVSculptLineCut::Send(m_frame, [this](CPtrArray* list) { return StartSculptLine(list); });
    if (sent < 0)
        return 0; // no sculpt manager: the line stays
    m_cutSent = sent;
    m_anchored = 0;
    m_line.Reset();
    // The anchor is emptied with the line: left behind, it would let a reprojection restore the
    // line already cut.
    m_anchor.Reset();
    return 2;
}

int CVUISculptLineFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (!Active())
        return 0;
    UpdateMouseCursor();
    return CVUIFreehandPolyLine::Dragging(flags, point);
}

int CVUISculptLineFreehand::EndDragging(unsigned int flags, POINT* point)
{
    if (!Active())
        return 0;
    const int result = CVUIFreehandPolyLine::EndDragging(flags, point);
    if (result == 6)
        m_anchored = 1;
    // After a cut the line is empty, so this returns before UpdateVolFP would convert it.
    if (m_cutSent) {
        m_cutSent = 0;
        return 2;
    }
    // Runs after anchoring too, so an edit of the finished line reaches m_anchor and survives the
    // next reprojection.
    if (flags & sculpt::kLeft)
        UpdateVolFP();
    return result;
}

int CVUISculptLineFreehand::DClick(unsigned int flags, CPoint point)
{
    if (!Active())
        return 0;
    const int result = CVUIFreehandPolyLine::DClick(flags, point);
    UpdateVolFP();
    // A double click anchors on 5 as well as 6, whereas a release anchors on 6 alone.
    if (result == 5 || result == 6)
        m_anchored = 1;
    return result;
}

int CVUISculptLineFreehand::Wheel(unsigned int flags, short delta, CPoint point)
{
    if (!Active())
        return 0;
    // Goes straight to CVUIComponent, passing over any wheel handling of the polyline base.
    if (!m_anchored || m_hit != 2)
        return CVUIComponent::Wheel(flags, delta, point);
    CVSculptLineCut::StepWidth(m_lineWidth, delta);
    return 2;
}

int CVUISculptLineFreehand::UpdateVolFP() { return m_frame.LineToVolume(m_line, m_anchor); }

int CVUISculptLineFreehand::UpdateImgFP() { return m_frame.ReprojectLine(m_anchor, m_line); }

CVPoint2D<double>* CVUISculptLineFreehand::MakeOffsetList(double zoom, int& count) const
{
    return CVSculptLineCut::FreehandOffsets(zoom, m_lineWidth, count);
}

int CVUISculptLineFreehand::FindSamePoint(CVVect4D point, int count, CPtrArray* list) const
{
    return CVSculptLineCut::FindSamePoint(point, count, CVSculptLineCut::kFreehandTolerance, list);
}

int CVUISculptLineFreehand::StartSculptLine(CPtrArray* list)
{
    return CVSculptLineCut::AlongFreehand(m_frame, m_line, m_lineWidth, list);
}

int CVUISculptLineFreehand::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    // Before anchoring, the line is still being drawn and an older m_anchor must not replace it.
    actions.reproject = [this] { return m_anchored ? UpdateImgFP() : 0; };
    actions.beforeShow = [this] { UpdateImgFP(); };
    actions.elevenFollowsAttribute = true;
    actions.reprojectWhenHidden = true;
    return m_frame.Update(packedId, actions);
}
