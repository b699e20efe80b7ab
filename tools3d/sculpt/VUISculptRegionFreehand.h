// Cuts one of the two regions that a clicked and traced line divides the view into.
#pragma once

#include "sculpt/VUISculptPolyLineTool.h"

class GORVANE_EXPORT CVUISculptRegionFreehand : public CVUISculptPolyLineTool {
public:
    static constexpr unsigned int kAttribute = 10302;

    explicit CVUISculptRegionFreehand(CVView* view) : CVUISculptPolyLineTool(view, kAttribute, 0) {}
    ~CVUISculptRegionFreehand() override = default;
};
