// A target mark (record kind 31): four concentric circles of the radii r, 3r/4, r/2 and r/4,
// drawn from the centre outwards; a handle drag makes the handle's distance from the centre the
// radius, the disc moves it.
#pragma once

#include "Fendrix/VUIAnnotateCircle.h"

class FENDRIX_EXPORT CVUIAnnotateMultipleCircle : public CVUIAnnotateCircle {
public:
    CVUIAnnotateMultipleCircle(CVUIAnnotateManager* manager, int id);
    int Draw(CDC* dc) override;

protected:
    int ShapeHit(const POINT& point) override;
    void BeginDrawing(const POINT& point) override;
    void DrawingStep(const POINT& point) override;
    bool FinishDrawing(const POINT& point) override;
    bool Reshape(const POINT& point) override;
    void Paint(CDC* dc) override;
    std::unique_ptr<CVUIAnnotateShape> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeShape() override;
    bool ReadShape(const ANNOTATE_BASIC& shape) override;

private:
    void PaintRings(CDC* dc, const CVPoint3D<double>& centre, double radius, int style, int width, COLORREF colour);

    CVPoint3D<double> m_radiusEnd;
};
