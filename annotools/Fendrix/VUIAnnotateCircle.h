// A circle drawn from one end of its diameter to the other (graphic object, type 4); reshaped by
// four handles, each keeping the opposite one in place, and moved by its outline.
#pragma once

#include "Fendrix/VUIAnnotateShape.h"

class FENDRIX_EXPORT CVUIAnnotateCircle : public CVUIAnnotateShape {
public:
    CVUIAnnotateCircle(CVUIAnnotateManager* manager, int id);

    const CVPoint3D<double>& GetCentre() const { return m_centre; }
    double GetRadius() const { return m_radius; }
    const CVPoint3D<double>& GetDraggedCentre() const { return m_dragCentre; }
    double GetDraggedRadius() const { return m_dragRadius; }

protected:
    CVUIAnnotateCircle(CVUIAnnotateManager* manager, int id, int type, int graphicKind);
    int ShapeHit(const POINT& point) override;
    void BeginDrawing(const POINT& point) override;
    void DrawingStep(const POINT& point) override;
    bool FinishDrawing(const POINT& point) override;
    bool Reshape(const POINT& point) override;
    void CommitReshape() override;
    void CopyToDragged() override;
    void MoveDragged(double dx, double dy) override;
    bool DraggedDiffers() const override;
    bool InRect(const CRect& rect) const override;
    void ClearGeometry() override;
    void Paint(CDC* dc) override;
    void PaintHandles(CDC* dc) override;
    std::unique_ptr<CVUIAnnotateShape> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeShape() override;
    bool ReadShape(const ANNOTATE_BASIC& shape) override;

    CVPoint3D<double> m_centre;
    double m_radius = 0.0;
    CVPoint3D<double> m_dragCentre;
    double m_dragRadius = 0.0;
    POINT m_press{0, 0};
};
