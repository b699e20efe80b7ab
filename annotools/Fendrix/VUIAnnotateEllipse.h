// An ellipse (graphic object, type 5): drawn as its box corner to corner, turned about the box
// centre by a knob above it, reshaped along its own axes by four handles.
#pragma once

#include "Fendrix/VUIAnnotateBox.h"

class FENDRIX_EXPORT CVUIAnnotateEllipse : public CVUIAnnotateBox {
public:
    CVUIAnnotateEllipse(CVUIAnnotateManager* manager, int id);

    double GetRotation() const { return m_rotation; }
    // The 13 points of the four Bezier segments of a box turned by a rotation.
    static void BezierPoints(const CRect& box, double rotation, POINT* points);
    // A point turned about a centre.
    static CVPoint3D<double> Turn(double x, double y, double cx, double cy, double rotation);

protected:
    int ShapeHit(const POINT& point) override;
    bool Reshape(const POINT& point) override;
    void Paint(CDC* dc) override;
    void PaintHandles(CDC* dc) override;
    std::unique_ptr<CVUIAnnotateShape> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeShape() override;
    bool ReadShape(const ANNOTATE_BASIC& shape) override;
    void ClearGeometry() override;

private:
    // The handles of the normalized box, turned: top, left, bottom, right.
    void Handles(CVPoint3D<double>* out) const;
    CVPoint3D<double> Knob() const;
    bool ReshapeTurned(const POINT& point);
    void PaintOutline(CDC* dc, const CRect& box, int style, int width, int shadowWidth, COLORREF colour, bool fill);

    double m_rotation = 0.0;
    POINT m_bezier[13] = {};
};
