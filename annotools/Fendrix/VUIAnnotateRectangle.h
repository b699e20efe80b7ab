// A rectangle (graphic object, type 6): drawn corner to corner, reshaped by its corners, moved
// by its border.
#pragma once

#include "Fendrix/VUIAnnotateBox.h"

class FENDRIX_EXPORT CVUIAnnotateRectangle : public CVUIAnnotateBox {
public:
    CVUIAnnotateRectangle(CVUIAnnotateManager* manager, int id);

protected:
    int ShapeHit(const POINT& point) override;
    bool Reshape(const POINT& point) override;
    void Paint(CDC* dc) override;
    void PaintHandles(CDC* dc) override;
    std::unique_ptr<CVUIAnnotateShape> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeShape() override;
    bool ReadShape(const ANNOTATE_BASIC& shape) override;
};
