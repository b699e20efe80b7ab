// The geometry the rectangle and the ellipse share: a box of two corners in the order drawn,
// with dragged copies that follow the mouse while the shape is selected.
#pragma once

#include "Fendrix/VUIAnnotateShape.h"

class FENDRIX_EXPORT CVUIAnnotateBox : public CVUIAnnotateShape {
public:
    CVUIAnnotateBox(CVUIAnnotateManager* manager, int id, int graphicKind);

    POINT GetFirst() const { return m_first; }
    POINT GetSecond() const { return m_second; }

protected:
    void BeginDrawing(const POINT& point) override;
    void DrawingStep(const POINT& point) override;
    bool FinishDrawing(const POINT& point) override;
    void CommitReshape() override;
    void CopyToDragged() override;
    void MoveDragged(double dx, double dy) override;
    bool DraggedDiffers() const override;
    bool InRect(const CRect& rect) const override;
    void ClearGeometry() override;
    // The outline drag step shared by both shapes; false for other parts.
    bool MoveByOutline(const POINT& point);
    // Corners as the element keeps them, and back.
    void WriteCorners(AnnotatePoint* points) const;
    void ReadCorners(const AnnotatePoint* points);
    static CRect Normalized(POINT a, POINT b);

    POINT m_first{0, 0};
    POINT m_second{0, 0};
    POINT m_dragFirst{0, 0};
    POINT m_dragSecond{0, 0};
};
