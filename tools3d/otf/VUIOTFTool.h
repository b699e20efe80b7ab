// The zoom and pan buttons of the transfer-function graph, at the left of its bottom row:
// zoom in, zoom out, pan left, pan right over the visible density range.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class IVParameter;

class GORVANE_EXPORT CVUIOTFTool : public CVUIComponent {
public:
    static constexpr int kButtons = 4;

    CVUIOTFTool();
    CVUIOTFTool(const CVUIOTFTool& other);
    CVUIOTFTool& operator=(const CVUIOTFTool&) = delete;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;

    CRect GetButtonRect(int index);
    // Narrows (f > 0) or widens the visible range by f of its width, half on each side.
    void ZoomOTF(double f);
    // Moves the visible range by f of its width.
    void PanOTF(double f);
    int GetPressedButton() const { return m_pressed; }

private:
    void WriteRange(IVParameter* params, int low, int high);
    void DrawButton(CDC* dc, int index);

    int m_pressed = -1;
};
