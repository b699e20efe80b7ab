// Cuts one of the two regions that a dragged-out rectangle divides the view into.
#pragma once

#include "sculpt/VUISculptRegionShape.h"

class GORVANE_EXPORT CVUISculptRegionRectangle : public CVUISculptRegionShape {
public:
    static constexpr unsigned int kAttribute = 10303;

    explicit CVUISculptRegionRectangle(CVView* view) : CVUISculptRegionShape(view, kAttribute, Shape::Rectangle) {}
    ~CVUISculptRegionRectangle() override = default;
};
