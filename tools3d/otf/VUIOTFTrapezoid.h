// A four-point opacity line (feet and top): its points, sides and top dragged on the graph,
// its top opacity shared by both top points.
#pragma once

#include "otf/VUIOTFLine.h"

class GORVANE_EXPORT CVUIOTFTrapezoid : public CVUIOTFLine {
public:
    static constexpr int kKind = 3;

    explicit CVUIOTFTrapezoid(int index, int kind = kKind);

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int LoadFromParam() override;
    int SaveToParam() override;

protected:
    // The drag of a pressed line by hit kind: 2 when it was the line's; moved tells whether the
    // last mouse position follows, save whether the line is to be written.
    int DragBy(POINT point, bool& moved, bool& save);
    bool HoverTo(POINT point, bool setCursor);
    // Moves the top y of points 1 and 2, kept inside the plot.
    bool DragTop(int dy);
};
