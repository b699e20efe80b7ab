// The 3D curve length's mouse, keys and drawing on the curve component's results.
#include "Fendrix/VUIMeasureCurve3D.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "ui/DC.h"
#include "ui/User.h"

// A disabled curve ignores the request and keeps its former visibility.
int CVUIMeasureCurve3D::Show(int show)
{
    if (m_enabled != 0)
        m_visible = show;
    return 0;
}

int CVUIMeasureCurve3D::HitTest(POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_manager->IsSelectStatus() == 0 || m_enabled == 0)
        return 0;
    const int hit = CVUICurve::HitTest(point);
    if (!OnSlices()) {
        // The boxes are tried only when the curve itself is missed, so a control point under a box
        // still wins.
        if (hit == kHitNone && m_curveMode == kModePlaced)
            return HitTestTextBox(point);
        return hit;
    }
    // On the reslices only the points drawn there, the markers on the shown plane, can be hit:
    // a point off the plane may project under another object's handle.
    if (hit != kHitPoint)
        return 0;
    // The plane may have moved since the last drawing, so the markers are found again before the
    // hit point is looked up among them.
    FindPlaneMarkers();
    for (const PlaneMarker& marker : m_markers)
        if (marker.index == m_selected)
            return hit;
    return 0;
}

int CVUIMeasureCurve3D::IsSelected()
{
    if (m_enabled == 0 || (m_curveMode != kModeEditable && m_curveMode != kModePlaced))
        return 0;
    // On a reslice only a point counts as selected; a line or box hit there is ignored.
    if (OnSlices())
        return m_hitPart == kHitPoint ? 3 : 0;
    return CVUIMeasureCurve2D::IsSelected();
}

int CVUIMeasureCurve3D::Select(POINT* point)
{
    if (m_enabled == 0 || point == nullptr || m_curveMode == 0)
        return 0;
    // While the curve tool is active, a press on a reslice neither adds nor selects points.
    if (OnSlices() && IsCurveToolActive() != 0)
        return 0;
    const int result = CVUICurve::Select(point);
    m_status = m_curveMode;
    if (result == 4 || result == 12) {
        // Picks the point just added. With five points while drawing, result 4 means index 4 and
        // result 12 means index 3; on a curve no longer being drawn it is m_selected.
        int index = m_curveMode == kModeDrawing ? m_curve.GetNumPoint() - 1 : m_selected;
        if (result == 12 && m_curveMode == kModeDrawing)
            index = m_curve.GetNumPoint() - 2;
        // Snapping comes first, because the box and the reslices take their place from the snapped
        // point.
        SnapToSurface(index);
        AddTextBox(index, 1);
        SyncMPRToPoint(index);
    }
    return result == 5 ? 0 : result;
}

int CVUIMeasureCurve3D::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    if (OnSlices()) {
        if (IsCurveToolActive() != 0)
            return 0;
        if (m_curveMode != kModePlaced) {
            ClearPlaneMarkers();
            return 0;
        }
        // The reslices draw only the markers of the points on their plane: the curve's line and
        // boxes, not shown there, take no press.
        m_hitPart = HitTest(point);
        if (m_hitPart != kHitPoint)
            return 0;
    }
    // A left press on a text box is taken here and does not reach the base curve's StartDragging.
    if ((flags & MK_LBUTTON) != 0 && (m_curveMode == kModeEditable || m_curveMode == kModePlaced)) {
        m_hitPart = HitTest(point);
        if (m_hitPart == kHitTextBox) {
            // Dragging works with differences from the last mouse place, so the press has to set
            // the starting value.
            m_lastBoxX = point->x;
            m_lastBoxY = point->y;
            return kHitTextBox;
        }
    }
    const int result = CVUICurve::StartDragging(flags, point);
    m_status = m_curveMode;
    m_lastBoxX = point->x;
    m_lastBoxY = point->y;
    return result;
}

int CVUIMeasureCurve3D::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    const bool slices = OnSlices();
    if (slices && m_curveMode != kModePlaced) {
        ClearPlaneMarkers();
        return 0;
    }
    if (m_enabled == 0 || m_curveMode == 0 || (flags & MK_RBUTTON) != 0)
        return 0;
    // On the reslices a drag moves only a marker the press took.
    if (slices && (flags & MK_LBUTTON) != 0 && m_hitPart != kHitPoint)
        return 0;
    if (!slices) {
        // Any move over the rendering ends the highlight that came from a reslice.
        m_mprPoint = -1;
        // With two points the curve is stored on each move while drawing, before the mouse is
        // released.
        if (m_curveMode == kModeDrawing && m_curve.GetNumPoint() == 2)
            SetParamAnnotate(0);
    } else if ((flags & MK_LBUTTON) == 0) {
        // Hovering without the left button refreshes the hit part, which a later drag relies on,
        // and notes the point for the highlight.
        m_hitPart = HitTest(point);
        m_mprPoint = m_hitPart == kHitPoint ? m_selected : -1;
    }
    // The old place is kept before it is overwritten, as the boxes need both. Move takes old minus
    // new: from (100, 50) to (104, 47) it gets (-4, 3).
    const CPoint previous(m_lastBoxX, m_lastBoxY);
    m_lastBoxX = point->x;
    m_lastBoxY = point->y;
    if ((flags & MK_LBUTTON) != 0 && m_hitPart == kHitTextBox) {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        if (m_grabbedBox < 0 || m_grabbedBox >= static_cast<int>(m_boxes.size()))
            return 0;
        m_boxes[static_cast<size_t>(m_grabbedBox)]->Move(CPoint(previous.x - point->x, previous.y - point->y), 1);
        return 2;
    }
    const int result = CVUICurve::Dragging(flags, point);
    // Result 14 is a single dragged point, whose own box follows it; 15 is the whole curve, and
    // all boxes go along.
    if (result == 14) {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        if (m_selected >= 0 && m_selected < static_cast<int>(m_boxes.size()) && previous != CPoint(point->x, point->y))
            m_boxes[static_cast<size_t>(m_selected)]->Move(CPoint(previous.x - point->x, previous.y - point->y), 0);
    } else if (result == 15) {
        MoveTextBoxes(previous.x - point->x, previous.y - point->y);
    }
    return result == 14 || result == 15 || result == 1 || result == 2 ? result : 0;
}

// Turns the base curve's result code into this tool's finishing steps. Points are snapped first
// and the record is stored last, so what is stored holds the final places.
int CVUIMeasureCurve3D::EndByResult(int result)
{
    switch (result) {
    case 8:
        SnapToSurface(m_curve.GetNumPoint() - 1);
        SyncMPRToPoint(m_curve.GetNumPoint() - 1);
        SyncTextBoxes();
        SetParamAnnotate(0);
        return 8;
    case 9:
        return 100;
    case 11:
        return 0;
    case 14:
        SnapToSurface(m_selected);
        SyncMPRToPoint(m_selected);
        // The number of points is unchanged by a drag, so new lengths suffice and the boxes need
        // no matching.
        CalcLength();
        SetParamAnnotate(0);
        return 14;
    case 15:
        // The whole curve was moved, so every point has to find the surface again.
        SnapToSurface(-1);
        CalcLength();
        SetParamAnnotate(0);
        return 15;
    default:
        return result;
    }
}

int CVUIMeasureCurve3D::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    // The popup menu is tested before the mode and reslice checks, so it also opens for an
    // editable curve and on a reslice.
    if ((flags & MK_RBUTTON) != 0 && m_curveMode != kModeDrawing && m_manager != nullptr) {
        const int hit = CVUICurve::HitTest(point);
        if (hit != kHitNone && hit != kHitDrawing) {
            m_manager->ShowPopupMenu();
            return 2;
        }
    }
    if (m_enabled == 0 || m_curveMode == 0 || m_curveMode == kModeEditable)
        return 0;
    if (OnSlices()) {
        if (IsCurveToolActive() != 0)
            return 0;
        if (m_curveMode != kModePlaced) {
            ClearPlaneMarkers();
            return 0;
        }
    }
    // The box has already been moved by Dragging; the release only stores the curve.
    if ((flags & MK_LBUTTON) != 0 && m_hitPart == kHitTextBox) {
        SetParamAnnotate(0);
        return 2;
    }
    const int result = CVUICurve::EndDragging(flags, point);
    m_status = m_curveMode;
    if ((flags & MK_LBUTTON) != 0 && m_curveMode == kModeDrawing) {
        SetParamAnnotate(0);
        // The last point is still being drawn, so the reslices go to the one before it: with three
        // points, index 1.
        SyncMPRToPoint(m_curve.GetNumPoint() - 2);
        return 2;
    }
    return EndByResult(result);
}

int CVUIMeasureCurve3D::DClick(unsigned int flags, CPoint point)
{
    if (m_enabled == 0)
        return 0;
    const int result = CurveDClick(flags, point);
    if (result == 7) {
        // Snapping replaces points without adding or removing any, so this index stays right for
        // the last step.
        const int last = m_curve.GetNumPoint() - 1;
        SnapToSurface(last);
        SyncTextBoxes();
        SetParamAnnotate(0);
        SyncMPRToPoint(last);
        return 7;
    }
    // The base result 9 becomes 101 here but 100 in EndByResult, so callers can tell a double
    // click from a release.
    return result == 9 ? 101 : result;
}

int CVUIMeasureCurve3D::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    const int result = CVUICurve::KeyDown(key, repeat, flags);
    m_status = m_curveMode;
    // A key may have changed the number of points, so the boxes are matched and measured again.
    if (result != 0)
        SyncTextBoxes();
    return result;
}

int CVUIMeasureCurve3D::Reset()
{
    m_grabbedBox = -1;
    m_mprPoint = -1;
    DeleteTextBoxes();
    ClearPlaneMarkers();
    m_lengths.clear();
    const int result = CVUICurve::Reset();
    // Taken after the base reset, so that m_status repeats the new mode.
    m_status = m_curveMode;
    return result;
}

// ---- drawing ----

int CVUIMeasureCurve3D::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0 || m_visible == 0)
        return 0;
    const CString unit = Unit();
    if (unit == L"MPR") {
        // Outside the placed mode the markers are not searched again, and the squares come from
        // those already in m_markers.
        if (m_curveMode == kModePlaced)
            FindPlaneMarkers();
        DrawPlaneMarkers(dc, 1);
        DrawPlaneMarkers(dc, 0);
        return 0;
    }
    if (unit != L"VR")
        return 0;
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    // The curve is drawn twice: black and shifted by one pixel as a shadow, then in its own colour
    // on top.
    m_curveColour = RGB(0, 0, 0);
    m_drawingOffset = 1;
    CVUICurve::Draw(dc);
    // Set between the two passes, so the highlight takes effect in the coloured one. Both fields
    // keep these values after drawing.
    if (m_mprPoint >= 0) {
        // The point hovered on a reslice shows highlighted here.
        m_hitPart = kHitPoint;
        m_selected = m_mprPoint;
    }
    m_curveColour = colour;
    m_penStyle = m_line.style;
    m_lineWidth = static_cast<int>(m_line.width * m_ratio);
    m_drawingOffset = 0;
    CVUICurve::Draw(dc);
    // The boxes come last and lie over the curve.
    DrawTextBoxes(dc);
    return 0;
}
