// The object picker of a 2D view: kept in the view's tree, it takes no part in input.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CV2DUIObjectPick : public CVUIComponent {
public:
    CV2DUIObjectPick();
    ~CV2DUIObjectPick() override;

    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override { return 0; }
    int Select(POINT* point) override;
    int UnSelectAll() override { return 0; }
    int Reset() override { return 0; }
    int Enable(int enable) override;

private:
    // Held at their first values: no operation of the pick reads them.
    [[maybe_unused]] int m_state[6] = {1, 0, 1, 0, 0, 0};
};
