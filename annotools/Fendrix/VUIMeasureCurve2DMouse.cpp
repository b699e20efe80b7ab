// The curve length's selection, mouse, keys and drawing on the curve component's results.
#include "Fendrix/VUIMeasureCurve2D.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/User.h"

int CVUIMeasureCurve2D::IsRemovable()
{
    // While the curve is still being drawn, only multi-selection makes it removable.
    return (m_curveMode > kModeDrawing && m_hitPart != kHitNone) || m_multiSelected != 0 ? 1 : 0;
}

int CVUIMeasureCurve2D::IsThisInRect(CRect rect)
{
    if (m_curveMode <= kModeDrawing || m_curve.GetNumPoint() == 0)
        return 0;
    // One control point outside is enough to refuse. The spline between the points and the text
    // boxes are not looked at.
    for (int i = 0; i < m_curve.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_curve.GetPointAt(i);
        if (!rect.PtInRect(CPoint(static_cast<int>(p.x), static_cast<int>(p.y))))
            return 0;
    }
    return 1;
}

int CVUIMeasureCurve2D::HitTestThis(CPoint point)
{
    POINT p{point.x, point.y};
    return m_multiSelected != 0 && HitTest(&p) != 0 ? 4 : 0;
}

int CVUIMeasureCurve2D::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    // Multi-selecting forces the placed mode, the one in which HitTest also reaches the text
    // boxes. Clearing the flag leaves the mode as it is.
    if (flag != 0)
        m_curveMode = m_status = kModePlaced;
    return 0;
}

int CVUIMeasureCurve2D::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The curve takes the offset negated while the boxes take it as given, the same
    // last-minus-current sense that Dragging passes to them. The sample points are rebuilt from
    // the moved control points.
    m_curve.Move(-offset.x, -offset.y, 0);
    m_curve.MakeSamplePoint(1.0);
    MoveTextBoxes(offset.x, offset.y);
    return 2;
}

void CVUIMeasureCurve2D::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // Stores the record again so that it carries the new properties.
    SetParamAnnotate(0);
}

int CVUIMeasureCurve2D::ChangeStatusOnly(int status)
{
    if (m_curveMode <= kModeDrawing)
        return 0;
    // The caller's numbers differ from the mode's own: 4 asks for placed, which is mode 3, and 5
    // for editable. Other values change nothing and still answer 1, while asking for the current
    // mode answers 0.
    const int target = status == 4 ? kModePlaced : status == 5 ? kModeEditable : 0;
    if (target == 0)
        return 1;
    if (m_curveMode == target)
        return 0;
    m_curveMode = m_status = target;
    return 1;
}

int CVUIMeasureCurve2D::Show(int show)
{
    m_visible = show;
    return 0;
}

int CVUIMeasureCurve2D::HitTest(POINT* point)
{
    if (point == nullptr || m_enabled == 0 || m_manager == nullptr || m_manager->IsSelectStatus() == 0)
        return 0;
    const int hit = CVUICurve::HitTest(point);
    // The curve's own parts win over a text box lying on top of them, and boxes answer only on a
    // placed curve.
    if (hit == 0 && m_curveMode == kModePlaced)
        return HitTestTextBox(point);
    return hit;
}

int CVUIMeasureCurve2D::IsSelected()
{
    if ((m_curveMode != kModeEditable && m_curveMode != kModePlaced) || m_hitPart == kHitNone)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        // A selected text box answers 3, the same as a grabbed control point, and takes precedence
        // over the part that was hit.
        for (size_t i = 1; i < m_boxes.size(); ++i)
            if (m_boxes[i]->IsSelected() != 0)
                return 3;
    }
    return m_hitPart == kHitCentre ? 4 : m_hitPart == kHitPoint ? 3 : m_hitPart == kHitLine ? 5 : 0;
}

int CVUIMeasureCurve2D::UnSelectAll()
{
    m_multiSelected = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        for (auto& box : m_boxes)
            box->UnSelect();
    }
    return CVUICurve::UnSelectAll();
}

int CVUIMeasureCurve2D::Reset()
{
    m_grabbedBox = -1;
    DeleteTextBoxes();
    m_lengths.clear();
    const int result = CVUICurve::Reset();
    // Copied after the base call so that the status matches whatever mode the base leaves.
    m_status = m_curveMode;
    return result;
}

int CVUIMeasureCurve2D::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (CVParamIDGen::FetchID(packedId) != 10800)
        return 0;
    // The stored lengths follow the shown ones: a saved state would keep the old spacing's.
    if (CalcLength(0) == 2 && m_curveMode == kModePlaced)
        SetParamAnnotate(0);
    // Answers 2 for this parameter even when nothing could be measured.
    return 2;
}

// ---- drawing a curve ----

int CVUIMeasureCurve2D::Select(POINT* point)
{
    if (m_enabled == 0 || point == nullptr || m_curveMode == 0)
        return 0;
    const int result = CVUICurve::Select(point);
    m_status = m_curveMode;
    // These two results call for a new box: at the last point while drawing, otherwise at
    // m_selected. Passing 1 leaves the last control point out of the measuring.
    if (result == 4 || result == 12) {
        if (m_caliFlag != 0 && m_manager != nullptr)
            m_manager->GetCaliInfo(CPoint(point->x, point->y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect);
        AddTextBox(m_curveMode == kModeDrawing ? m_curve.GetNumPoint() - 1 : m_selected, 1);
    }
    return result == 5 ? 0 : result;
}

int CVUIMeasureCurve2D::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    // A text box is tried before the curve. Keeping its code in m_hitPart makes Dragging and
    // EndDragging treat the whole gesture as a box move, without handing it to the curve
    // component.
    if ((flags & MK_LBUTTON) != 0 && (m_curveMode == kModeEditable || m_curveMode == kModePlaced)) {
        m_hitPart = HitTest(point);
        if (m_hitPart == kHitTextBox) {
            m_lastBoxX = point->x;
            m_lastBoxY = point->y;
            return kHitTextBox;
        }
    }
    const int result = CVUICurve::StartDragging(flags, point);
    m_status = m_curveMode;
    if (result == 12)
        SetParamAnnotate(0);
    // Dragging moves boxes by the distance from this position, so it has to be set at the start of
    // the gesture.
    m_lastBoxX = point->x;
    m_lastBoxY = point->y;
    return result;
}

int CVUIMeasureCurve2D::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_curveMode == 0)
        return 0;
    if ((flags & MK_LBUTTON) != 0 && m_hitPart == kHitTextBox) {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        if (m_grabbedBox < 0 || m_grabbedBox >= static_cast<int>(m_boxes.size()))
            return 0;
        // Offsets are last minus current: from x 100 to 108 the box gets -8. The last position
        // then advances, so each step passes only its own distance.
        m_boxes[static_cast<size_t>(m_grabbedBox)]->Move(CPoint(m_lastBoxX - point->x, m_lastBoxY - point->y), 1);
        m_lastBoxX = point->x;
        m_lastBoxY = point->y;
        return 2;
    }
    // Taken before the base call, which can change m_lastDrag; the whole-curve move below needs
    // the position from before this step.
    const CPoint pressed = m_lastDrag;
    const int result = CVUICurve::Dragging(flags, point);
    if (result == 14) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_boxLock);
            // The dragged point's box goes along with it while the others stay. The index is
            // checked because m_selected may have no box.
            if (m_selected >= 0 && m_selected < static_cast<int>(m_boxes.size()) && m_boxes[static_cast<size_t>(m_selected)])
                m_boxes[static_cast<size_t>(m_selected)]->Move(CPoint(m_lastBoxX - point->x, m_lastBoxY - point->y), 0);
        }
        m_lastBoxX = point->x;
        m_lastBoxY = point->y;
        SetParamAnnotate(0);
        CalcLength(0);
        return 14;
    }
    if (result == 15) {
        // The whole curve was moved, so every box follows by the same step, and the lengths are
        // not measured again.
        MoveTextBoxes(pressed.x - point->x, pressed.y - point->y);
        SetParamAnnotate(0);
        return 15;
    }
    return result == 1 || result == 2 ? result : 0;
}

int CVUIMeasureCurve2D::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    if ((flags & MK_RBUTTON) != 0 && m_curveMode != kModeDrawing && m_manager != nullptr) {
        // Asks the curve component alone, so a right click on a text box does not open the menu.
        const int hit = CVUICurve::HitTest(point);
        if (hit != kHitNone && hit != kHitDrawing) {
            m_manager->ShowPopupMenu();
            return 2;
        }
    }
    if (m_curveMode == 0)
        return 0;
    if ((flags & MK_LBUTTON) != 0 && m_hitPart == kHitTextBox) {
        // Moving a box changes no length, so the record is stored without measuring.
        SetParamAnnotate(0);
        return 2;
    }
    const int result = CVUICurve::EndDragging(flags, point);
    m_status = m_curveMode;
    switch (result) {
    case 0:
        return 0;
    case 8:
        // A single point measures nothing: the tool goes.
        if (m_curve.GetNumPoint() < 2)
            return 100;
        // Stops Draw from outlining the calibration region once the curve is finished.
        m_regionOutline = 0;
        AddTextBox(m_curve.GetNumPoint() - 1, 0);
        SyncTextBoxes();
        SetParamAnnotate(0);
        CalcLength(0);
        return 8;
    case 9:
        return 100;
    case 11:
        return 0;
    case 15:
        return 15;
    default:
        // Measured before storing, so that after a point was dragged the record holds its final
        // lengths.
        CalcLength(0);
        if (result == 14)
            SetParamAnnotate(0);
        return result;
    }
}

int CVUIMeasureCurve2D::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    if (m_enabled == 0)
        return 0;
    const int result = CVUICurve::KeyDown(key, repeat, flags);
    m_status = m_curveMode;
    // A handled key may have changed the number of points, so the boxes are matched to them again;
    // only result 7 is stored.
    if (result != 0)
        SyncTextBoxes();
    if (result == 7)
        SetParamAnnotate(0);
    return result;
}

int CVUIMeasureCurve2D::CurveDClick(unsigned int flags, CPoint point)
{
    POINT p{point.x, point.y};
    // While drawing, the double click goes straight to the curve component, since the handles
    // under the cursor must not swallow it.
    if (m_curveMode != kModeDrawing) {
        const int hit = CVUICurve::HitTest(&p);
        if (hit != kHitNone && hit != kHitDrawing)
            return 100;
        if (m_curveMode == kModePlaced && HitTestTextBox(&p) != 0)
            return 100;
    }
    const int result = CVUICurve::DClick(flags, point);
    m_status = m_curveMode;
    return result;
}

int CVUIMeasureCurve2D::DClick(unsigned int flags, CPoint point)
{
    if (m_enabled == 0)
        return 0;
    const int result = CurveDClick(flags, point);
    if (result == 7) {
        m_regionOutline = 0;
        // The order matters: the boxes must exist before CalcLength can fill them, and the lengths
        // must be in place before the record is made from them.
        SyncTextBoxes();
        CalcLength(0);
        SetParamAnnotate(0);
        return 7;
    }
    return result == 9 ? 101 : result;
}

// ---- drawing ----

int CVUIMeasureCurve2D::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0)
        return 0;
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    // The curve is drawn twice: first in black with an offset of 1 as a shadow, then in its own
    // colour with offset 0 on top.
    m_curveColour = RGB(0, 0, 0);
    m_drawingOffset = 1;
    CVUICurve::Draw(dc);
    m_curveColour = colour;
    m_penStyle = m_line.style;
    // The scaled width is truncated: width 1.5 at a ratio of 1.5 gives 2.25 and is drawn as 2.
    m_lineWidth = static_cast<int>(m_line.width * m_ratio);
    m_drawingOffset = 0;
    CVUICurve::Draw(dc);
    DrawTextBoxes(dc);
    if (m_regionOutline != 0 && m_caliFlag != 0 && m_manager != nullptr && !m_caliRect.IsRectEmpty())
        m_manager->DrawRegionLine(dc, m_caliRect);
    return 2;
}
