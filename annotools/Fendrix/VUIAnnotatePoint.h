// A marked point (graphic object, type 1): a 6 x 6 square left by a click, moved at once by a
// drag while the selection tool is chosen.
#pragma once

#include "Fendrix/VUIAnnotateShape.h"

class FENDRIX_EXPORT CVUIAnnotatePoint : public CVUIAnnotateShape {
public:
    CVUIAnnotatePoint(CVUIAnnotateManager* manager, int id);

    int IsRemovable() override;
    int IsThisInRect(CRect rect) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int, CPoint) override { return 0; }
    // Goes by the part under the pointer, so a hovered point already counts as selected;
    // m_multiSelected plays no part.
    int IsSelected() override { return m_hitPart != kNone ? 2 : 0; }
    int UnSelectAll() override;

    const CVPoint3D<double>& GetPoint() const { return m_point; }

protected:
    int SetParamAnnotate(int flag) override;
    int ShapeHit(const POINT& point) override;
    void BeginDrawing(const POINT& point) override;
    void DrawingStep(const POINT& point) override;
    bool FinishDrawing(const POINT& point) override;
    // A point has no size to change and its drags write m_point directly. The reshape and
    // dragged-copy hooks therefore do nothing.
    bool Reshape(const POINT&) override { return false; }
    void CommitReshape() override {}
    void CopyToDragged() override {}
    void MoveDragged(double dx, double dy) override;
    // With no second position to compare, there is never a difference to report.
    bool DraggedDiffers() const override { return false; }
    bool InRect(const CRect& rect) const override;
    void ClearGeometry() override;
    void Paint(CDC* dc) override;
    void PaintHandles(CDC*) override {}
    std::unique_ptr<CVUIAnnotateShape> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeShape() override;
    bool ReadShape(const ANNOTATE_BASIC& shape) override;
    // The same part that ShapeHit gives for a hit, and the one Dragging requires before it moves a
    // finished point.
    int GroupPart() const override { return kHandle0; }

private:
    // Window pixels with z at 0; converted to data coordinates only when a record is made or read.
    CVPoint3D<double> m_point;
};
