// The orientation preset row at the bottom of a 3D view: "A", "P", "L", "R", "H" and "F" turn
// the view to look at the patient from that side, while the view's "Show_OrientationPreset"
// property is on.
#pragma once

#include "Gorvane/V3DProperties.h"
#include "view3d/VUIVOIButtonRow.h"

class GORVANE_EXPORT CVUIOrientationPreset : public CVUIVOIButtonRow {
public:
    CVUIOrientationPreset();

protected:
    int IsShown() override { return IsEnableFromProperty(gorvane::kPropShowOrientationPreset); }
    int RowKind() const override { return 1; }
    BYTE CharSet() const override;
    void SelectButton(int index) override;
    int IsEnableFromProperty(unsigned int id);
};
