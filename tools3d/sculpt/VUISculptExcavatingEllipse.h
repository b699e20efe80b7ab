// Excavates under a circle of the sculpt manager's size.
#pragma once

#include "sculpt/VUISculptExcavatingShape.h"

class GORVANE_EXPORT CVUISculptExcavatingEllipse : public CVUISculptExcavatingShape {
public:
    static constexpr unsigned int kAttribute = 10307;

    explicit CVUISculptExcavatingEllipse(CVView* view);
    ~CVUISculptExcavatingEllipse() override;

    // 1 strictly inside the circle, when enabled.
    int HitTest(POINT* point) override;
    int DrawEllipse(CDC* dc);

protected:
    int DrawShape(CDC* dc, const CRect& box) override;
    bool Samples(const CRgn* shape, double x, double y) const override;
    bool MakesRegion() const override { return true; }
    bool NearSurfaceOnly() const override { return false; }
};
