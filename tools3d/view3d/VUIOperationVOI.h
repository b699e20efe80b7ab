// The VOI operation row over a 3D view: "Move", "Rotate", "Thickness" and "Center" choose what a
// drag of the volume of interest does; the active operation stays green.
#pragma once

#include "view3d/VUIVOIButtonRow.h"

class GORVANE_EXPORT CVUIOperationVOI : public CVUIVOIButtonRow {
public:
    CVUIOperationVOI();

protected:
    int IsShown() override { return CheckVOI(); }
    int IsSelectedButton(int index) override;
    void SelectButton(int index) override;
};
