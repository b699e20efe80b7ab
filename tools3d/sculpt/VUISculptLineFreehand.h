// Cuts along a clicked and traced line through the whole depth of the volume.
#pragma once

#include "sculpt/VUISculptPolyLineTool.h"

class GORVANE_EXPORT CVUISculptLineFreehand : public CVUISculptPolyLineTool {
public:
    static constexpr unsigned int kAttribute = 10310;

    explicit CVUISculptLineFreehand(CVView* view) : CVUISculptPolyLineTool(view, kAttribute, 1) {}
    ~CVUISculptLineFreehand() override = default;
};
