// The unit "Mammo": a unit of the 2D plug-in, made through the function-unit manager, with
// this extension, through which the controller steps it through the views of a mammography
// sequence and magnifies them by quarters. The 2D unit owns the extension and deletes it with
// itself.
#pragma once

#include "api/host/IV2DUnitExtension.h"

#include <memory>

class CVDataUnit;
class CVFunctionUnit;
class CVMammoKeyTarget;

class CVMammoUnit : public IV2DUnitExtension {
public:
    explicit CVMammoUnit(CVFunctionUnit& unit);
    ~CVMammoUnit() override;
    CVMammoUnit(const CVMammoUnit&) = delete;
    CVMammoUnit& operator=(const CVMammoUnit&) = delete;

    // The 2D unit the extension belongs to.
    CVFunctionUnit& Unit() const { return m_unit; }
    int IsShowFU() const;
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
    // dedicated keys run on; 0 for any other value, which the 2D unit answers.
    int GetValue(std::uint64_t id, void* value, void* extra) override;

private:
    int ShownRow();
    void Redraw();

    CVFunctionUnit& m_unit;
    int m_quarterRow = -1;
    double m_savedZoom = 0.0;
    int m_savedPan[2] = {0, 0};
    std::unique_ptr<CVMammoKeyTarget> m_keyTarget;
};
