// Excavates under a square whose half side is the sculpt manager's size.
#pragma once

#include "sculpt/VUISculptExcavatingShape.h"

class GORVANE_EXPORT CVUISculptExcavatingRectangle : public CVUISculptExcavatingShape {
public:
    static constexpr unsigned int kAttribute = 10306;

    explicit CVUISculptExcavatingRectangle(CVView* view);
    ~CVUISculptExcavatingRectangle() override;

    // 1 inside the square, its right and bottom edges outside, when enabled.
    int HitTest(POINT* point) override;
    int DrawRect(CDC* dc);

protected:
    int DrawShape(CDC* dc, const CRect& box) override;
    bool Samples(const CRgn*, double, double) const override { return true; }
    bool MakesRegion() const override { return false; }
    bool NearSurfaceOnly() const override { return true; }
};
