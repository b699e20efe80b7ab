// The unit "Mammo": the 2D unit, which the controller steps through the views of a
// mammography sequence and magnifies by quarters.
#pragma once

#include "view2d/V2DFunctionUnit.h"

#include <memory>

class CVDataUnit;
class CVMammoKeyTarget;

class CVMammoUnit : public CV2DFunctionUnit {
public:
    explicit CVMammoUnit(CVDisplay* display);
    ~CVMammoUnit() override;

    // The data the unit shows; null before any.
    CVDataUnit* GetShownData() const;
    // Shows the image of that row of the data; 0 for a row outside it.
    int ShowRow(int row);
    // Shows that quarter (0 upper left, 1 upper right, 2 lower left, 3 lower right) of the
    // shown image at twice its size; the first quarter keeps the zoom to return to.
    int ShowQuarter(int quarter);
    // Back to the zoom and pan of before the quarters.
    void EndQuarters();
    int IsShowingQuarter() const { return m_quarterRow >= 0; }
    // Value 5531 with the key map module "DEDICATED_HOTKEY" as extra: the object the unit's
    // dedicated keys run on; 0 for any other module.
    int GetValue(std::uint64_t id, void* value, void* extra) override;

private:
    int ShownRow();
    void Redraw();

    int m_quarterRow = -1;
    double m_savedZoom = 0.0;
    int m_savedPan[2] = {0, 0};
    std::unique_ptr<CVMammoKeyTarget> m_keyTarget;
};
