/*
 * Lets the base lay and edit a spline and turns the finished line into a cut. The line exists
 * twice: m_curve in the view, and m_anchor in the volume, from which Update restores it.
 * m_anchored separates the two phases: before it is set, both buttons go to the base; after it, a
 * right press on the centre handle cuts and the wheel there changes the width. A cut empties both
 * lines and leaves m_cutSent for the following release to consume.
 */
#include "sculpt/VUISculptLineCurve.h"

#include "api/framework/VVect4D.h"
#include "api/render3d/VCoordinateConverter.h"
#include "base/PtrArray.h"
#include "sculpt/SculptLineCut.h"

#include <cmath>
#include <memory>

CVUISculptLineCurve::CVUISculptLineCurve(CVView* view)
    : CVSculptOutlineTool(view)
{
    m_visible = 0;
    Reset();
}

CVUISculptLineCurve::CVUISculptLineCurve(const CVUISculptLineCurve& other)
    : CVSculptOutlineTool(other), m_anchor(other.m_anchor), m_anchored(other.m_anchored)
{
}

CVUISculptLineCurve& CVUISculptLineCurve::operator=(const CVUISculptLineCurve& other)
{
    if (this == &other)
        return *this;
    CVSculptOutlineTool::operator=(other);
    m_anchor = other.m_anchor;
    m_anchored = other.m_anchored;
    return *this;
}

CVUISculptLineCurve::~CVUISculptLineCurve() { m_anchor.Reset(); }

int CVUISculptLineCurve::Reset()
{
    m_anchored = 0;
    m_cutSent = 0;
    m_anchor.Reset();
    return CVUICurve::Reset();
}

int CVUISculptLineCurve::Draw(CDC* dc) { return m_visible ? CVUICurve::Draw(dc) : 0; }

int CVUISculptLineCurve::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUISculptLineCurve::HitTest(POINT* point) { return IsValidToolAttribute() ? CVUICurve::HitTest(point) : 0; }

void CVUISculptLineCurve::UpdateMouseCursor() { m_frame.ChangeCurveCursor(m_curveMode, m_hitPart, false); }

int CVUISculptLineCurve::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    if ((flags & sculpt::kLeft) || ((flags & sculpt::kRight) && !m_anchored))
        return CVUICurve::StartDragging(flags, point);
    if (!(flags & sculpt::kRight))
        return 0;
    return HitTestCenter(point) == kHitCentre ? Cut() : 0;
}

// A negative result from Send leaves line and anchor for another try; otherwise both are dropped
// together, so a reprojection cannot bring back a line already cut.
int CVUISculptLineCurve::Cut()
{
    const int sent = CVSculptLineCut::Send(m_frame, [this](CPtrArray* list) { return StartSculptLine(list); });
    if (sent < 0)
        return 0; // no sculpt manager: the line stays
    m_cutSent = sent;
    m_anchored = 0;
    m_curve.Reset();
    m_anchor.Reset();
    return 2;
}

int CVUISculptLineCurve::Dragging(unsigned int flags, POINT* point)
{
    if (!Active())
        return 0;
    const int result = CVUICurve::Dragging(flags, point);
    UpdateMouseCursor();
    return result;
}

int CVUISculptLineCurve::EndDragging(unsigned int flags, POINT* point)
{
    if (!Active())
        return 0;
    // The base gets the release even after a cut; its result is then replaced by 2.
    const int result = CVUICurve::EndDragging(flags, point);
    if (m_cutSent) {
        m_cutSent = 0;
        return 2;
    }
    // Results 7 and 8 convert and anchor the line once; 9 lifts the anchor, so that a later 7 or 8
    // converts again.
    if ((result == 7 || result == 8) && !m_anchored) {
        UpdateVolCurve();
        m_anchored = 1;
    } else if (result == 9) {
        m_anchored = 0;
    }
    return result;
}

int CVUISculptLineCurve::DClick(unsigned int flags, CPoint point)
{
    if (!Active())
        return 0;
    const int result = CVUICurve::DClick(flags, point);
    // Converted whatever the result; the line becomes anchored here only for 7 or 8.
    UpdateVolCurve();
    if (result == 7 || result == 8)
        m_anchored = 1;
    return result;
}

int CVUISculptLineCurve::Wheel(unsigned int flags, short delta, CPoint point)
{
    if (!Active())
        return 0;
    // Away from the centre handle, or before anchoring, the wheel keeps its base behaviour.
    if (!m_anchored || m_hitPart != kHitCentre)
        return CVUICurve::Wheel(flags, delta, point);
    CVSculptLineCut::StepWidth(m_lineWidth, delta);
    return 2;
}

int CVUISculptLineCurve::UpdateVolCurve() { return m_frame.LineToVolume(m_curve, m_anchor); }

int CVUISculptLineCurve::UpdateImgCurve() { return m_frame.ReprojectLine(m_anchor, m_curve); }

CVPoint2D<double>* CVUISculptLineCurve::MakeOffsetList(double zoom, int& count) const
{
    return CVSculptLineCut::CurveOffsets(zoom, m_lineWidth, count);
}

int CVUISculptLineCurve::FindSamePoint(CVVect4D point, int count, double tolerance, CPtrArray* list) const
{
    return CVSculptLineCut::FindSamePoint(point, count, tolerance, list);
}

int CVUISculptLineCurve::StartSculptLine(CPtrArray* list)
{
    return CVSculptLineCut::AlongCurve(m_frame, m_curve, m_lineWidth, list);
}

int CVUISculptLineCurve::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    // An unanchored line is skipped, since m_anchor does not stand for it yet and must not
    // overwrite the points being laid.
    actions.reproject = [this] { return m_anchored ? UpdateImgCurve() : 0; };
    actions.elevenFollowsAttribute = true;
    actions.reprojectWhenHidden = true;
    return m_frame.Update(packedId, actions);
}
