/*
 * Fits the general point-by-point curve of CVUIAnnotateCurve to the interpolated graphic object.
 * MakeRecord and ReadRecord carry points, closed state and fill between the curve and its record,
 * while Draw and PassPen choose how it looks. The fill is held twice, as the property
 * m_fill.noFill and as the record's m_fillFlag, and the two must stay opposite.
 */
#include "Fendrix/VUIAnnotateInterpolated.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "ui/GdiConst.h"
#include "ui/WinUserConst.h"

CVUIAnnotateInterpolated::CVUIAnnotateInterpolated(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotateCurve(manager, id)
{
    // These values come before the options are read, so they stay in force when there is no
    // manager or an option cannot be read.
    m_type = annotatekind::kGraphic;
    m_graphicType = 3;
    m_font.applicable = 0;
    m_textBox.applicable = 0;
    m_fill.applicable = 1;
    m_fill.noFill = 1;
    m_line.colour = 0xFFFFFF;
    m_headStyle = kPlain;
    m_caliFlag = 0;
    m_regionOutline = 0;
    if (m_manager != nullptr) {
        _ANNOTATE_PROPERTY_LINE line = m_line;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationLine2D, &line) != 0)
            m_line = line;
        _ANNOTATE_PROPERTY_FILL fill = m_fill;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationFill, &fill) != 0) {
            m_fill = fill;
            // Set again because the copied option brings its own applicable flag.
            m_fill.applicable = 1;
        }
    }
    // A new curve follows the fill option, as the record of a loaded one does.
    m_fillFlag = m_fill.noFill == 0 ? 1 : 0;
}

CVUIAnnotateCurve* CVUIAnnotateInterpolated::MakeSibling(int id)
{
    return new CVUIAnnotateInterpolated(m_manager, id);
}

ANNOTATE_BASIC* CVUIAnnotateInterpolated::MakeRecord(const CVCurve& dataCurve)
{
    auto* graphic = new ANNOTATE_GRAPHIC_OBJECT();
    graphic->graphicType = 3;
    graphic->filled = m_fillFlag;
    auto* shape = new ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED();
    CopyPoints(dataCurve, shape->curve);
    shape->closed = m_closed;
    graphic->shape = shape;
    return graphic;
}

bool CVUIAnnotateInterpolated::ReadRecord(const ANNOTATE_BASIC& record, CVCurve& dataCurve, bool /*refresh*/)
{
    const auto* graphic = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT*>(&record);
    const auto* shape =
        graphic != nullptr ? dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED*>(graphic->shape) : nullptr;
    // Tested before anything is written, so a refused record leaves points, closed state and fill
    // as they were.
    if (shape == nullptr || graphic->filled < 0 || graphic->filled > 1)
        return false;
    CopyPoints(shape->curve, dataCurve);
    m_closed = shape->closed != 0 ? 1 : 0;
    m_fillFlag = graphic->filled;
    m_fill.noFill = m_fillFlag != 0 ? 0 : 1;
    return true;
}

// The line follows its width as the other curves do; collected, it is drawn in the drawing pen.
void CVUIAnnotateInterpolated::PassPen(int& style, int& width, COLORREF& colour) const
{
    if (m_curveMode == kModeDrawing) {
        style = m_drawingPen.style;
        width = 1;
        colour = static_cast<COLORREF>(m_drawingPen.colour);
        return;
    }
    CVUIAnnotateCurve::PassPen(style, width, colour);
}

int CVUIAnnotateInterpolated::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_curve.GetNumPoint() < 1)
        return 0;
    // The property may have changed since the last drawing, so the flag is derived from it again
    // before it decides on the fill.
    m_fillFlag = m_fill.noFill == 0 ? 1 : 0;
    // An open curve is passed as unfilled even with its flag at 1; the flag stays set and takes
    // effect once the curve is closed.
    DrawPasses(dc, m_closed != 0 && m_fillFlag != 0);
    // Control points show only while some part of the curve is hit.
    if (m_showControlPoints != 0 && m_hitPart != kHitNone && m_manager != nullptr)
        for (int i = 0; i < m_curve.GetNumPoint(); ++i)
            m_manager->DrawModifyPoint(dc, m_curve.GetPointAt(i));
    return 2;
}

// It has no menu of its own: a right click on it opens the manager's.
int CVUIAnnotateInterpolated::EndDragging(unsigned int flags, POINT* point)
{
    // With 0 the manager goes on to the other children and, if none takes the click, to its
    // RightClickSelect. While points are collected the base still gets the right button.
    if ((flags & MK_RBUTTON) != 0 && m_curveMode != kModeDrawing)
        return 0;
    return CVUIAnnotateCurve::EndDragging(flags, point);
}

// Kept under the manager's own cell whichever cell opened a menu last.
int CVUIAnnotateInterpolated::SetParamAnnotate(int /*flag*/)
{
    return CVUIAnnotateCurve::SetParamAnnotate(0);
}
