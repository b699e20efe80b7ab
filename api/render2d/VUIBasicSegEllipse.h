// The ellipse inscribed in a dragged box, as the region a segmentation request acts in: it is
// resized by the middles of the box's sides and moved by a ring along its outline.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIBasicSegRect.h"

class CORBANT_EXPORT CVUIBasicSegEllipse : public CVUIBasicSegRect {
public:
    explicit CVUIBasicSegEllipse(CVUIBasicSegmentManager* component);

    int HitTest(POINT* point) override;

protected:
    bool ApplyHit(const CVPoint3D<double>& p) override;
    void DrawShape(CDC* dc, const POINT& a, const POINT& b) override;
    void HandleCentres(const POINT& a, const POINT& b, POINT out[4]) const override;
};
