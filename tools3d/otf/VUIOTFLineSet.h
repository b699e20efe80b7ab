// The lines of the current transfer function on its graph, one widget per line: in its place among the graph's
// components, drawing nothing and taking no input until it is built.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class GORVANE_EXPORT CVUIOTFLineSet : public CVUIComponent {
public:
    CVUIOTFLineSet();

    int Draw(CDC*) override { return 0; }
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    // A command of its popup menu; 0 while it has none.
    int ContextCommand(unsigned int) { return 0; }
};
