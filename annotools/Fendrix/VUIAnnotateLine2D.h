// A plain line between two points (record kind 9), without heads or read-out; made only from
// an element, reshaped by its ends and moved by its body.
#pragma once

#include "Fendrix/VUIAnnotateShape.h"

class FENDRIX_EXPORT CVUIAnnotateLine2D : public CVUIAnnotateShape {
public:
    // Values of m_hitPart for the ends and the body. HitTestThis and IsSelected translate them to
    // 3 and 4 before they reach a caller.
    static constexpr int kFirst = 5, kSecond = 6, kBody = 7;

    CVUIAnnotateLine2D(CVUIAnnotateManager* manager, int id);

    int IsRemovable() override;
    int IsCancelable() override { return m_status == kDrawing ? 1 : 0; }
    int HitTestThis(CPoint point) override;
    int IsSelected() override;
    // With 0 the manager's DClick goes on to its next child, so a double click never removes this
    // line.
    int DClick(unsigned int, CPoint) override { return 0; }
    int Draw(CDC* dc) override;

    const CVPoint3D<double>& GetFirst() const { return m_points[0]; }
    const CVPoint3D<double>& GetSecond() const { return m_points[1]; }

protected:
    int SetParamAnnotate(int flag) override;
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

private:
    // The ends in window coordinates, which picking, InRect and MakeShape use.
    CVPoint3D<double> m_points[2];
    // The ends under the pointer during a reshape. They reach m_points only through CommitReshape,
    // and Paint shows them while they differ.
    CVPoint3D<double> m_dragged[2];
};
