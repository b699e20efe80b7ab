// The VOI orientation row, below the operation row: "Axial", "Coronal" and "Sagittal" turn the
// volume of interest to that standard orientation.
#pragma once

#include "view3d/VUIVOIButtonRow.h"

class GORVANE_EXPORT CVUIOrientationVOI : public CVUIVOIButtonRow {
public:
    CVUIOrientationVOI();

protected:
    int IsShown() override { return CheckVOI(); }
    int RowLine() const override { return 1; }
    void SelectButton(int index) override;
};
