// The add button of the transfer-function graph (a new line): in its place among the graph's
// components, drawing nothing and taking no input until it is built.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class GORVANE_EXPORT CVUIOTFAddButton : public CVUIComponent {
public:
    CVUIOTFAddButton();

    int Draw(CDC*) override { return 0; }
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
};
