// The segmentation layer of a 2D view; idle until segments are drawn on it.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class CORBANT_EXPORT CVUIBasicSegmentManager : public CVUIComponent {
public:
    explicit CVUIBasicSegmentManager(CVView* view);
    ~CVUIBasicSegmentManager() override;
};
