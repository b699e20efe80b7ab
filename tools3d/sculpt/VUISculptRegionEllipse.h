// Cuts one of the two regions that a dragged-out ellipse divides the view into.
#pragma once

#include "sculpt/VUISculptRegionShape.h"

class GORVANE_EXPORT CVUISculptRegionEllipse : public CVUISculptRegionShape {
public:
    static constexpr unsigned int kAttribute = 10304;

    explicit CVUISculptRegionEllipse(CVView* view) : CVUISculptRegionShape(view, kAttribute, Shape::Ellipse) {}
    ~CVUISculptRegionEllipse() override = default;
};
