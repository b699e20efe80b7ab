// The select buttons of the transfer-function graph (which function of the volume is edited): in its place among the graph's
// components, drawing nothing and taking no input until it is built.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class GORVANE_EXPORT CVUIOTFSelectButton : public CVUIComponent {
public:
    CVUIOTFSelectButton();

    int Draw(CDC*) override { return 0; }
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
};
