// A four-point opacity line with a colour band: each point keeps its own opacity, and the two
// band bounds are dragged on the graph like its sides.
#pragma once

#include "otf/VUIOTFTrapezoid.h"

class GORVANE_EXPORT CVUIOTFSegment : public CVUIOTFTrapezoid {
public:
    static constexpr int kKind = 6;
    static constexpr int kHitBand = 5;

    explicit CVUIOTFSegment(int index);

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int LoadFromParam() override;
    int SaveToParam() override;

    int GetBand(int i) const { return m_band[i & 1]; }
    int GetHitBand() const { return m_hitBand; }

private:
    int m_band[2] = {0, 0};
    int m_hitBand = -1;
};
