// The base of the line and curve components that a view's pointer lays and edits: the view they
// are drawn on, the part the pointer last hit, shown and enabled together, selected while a part
// is hit. They have no children, so the wheel, keys and double clicks end here unless the tool
// answers them itself.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class CORBANT_EXPORT CVUIPointerTool : public CVUIComponent {
public:
    CVUIPointerTool(CVView* view, int componentId);
    ~CVUIPointerTool() override = default;

    int Show(int show) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    // The hit part while enabled, else 0.
    int IsSelected() override;
    // 2 when a part was hit and is let go, else 0.
    int UnSelectAll() override;

protected:
    CVView* m_pView;
    int m_hitPart = 0;
};
