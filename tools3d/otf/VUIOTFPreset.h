// The preset button of the transfer-function graph (the preset gallery): in its place among the graph's
// components, drawing nothing and taking no input until it is built.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class CWnd;

class GORVANE_EXPORT CVUIOTFPreset : public CVUIComponent {
public:
    explicit CVUIOTFPreset(CWnd* parent);

    int Draw(CDC*) override { return 0; }
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    CWnd* GetParentWindow() const { return m_parentWindow; }

private:
    CWnd* m_parentWindow;
};
