// A small black box near the bottom-left corner of a 3D view with one or two coloured squares
// that tell how far the view's renderer has got, as its function unit reports it (33001).
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class GORVANE_EXPORT CVUIRenderProgress : public CVUIComponent {
public:
    CVUIRenderProgress();
    ~CVUIRenderProgress() override;

    int Draw(CDC* dc) override;
    // 2 after reading a new progress, 0 for other ids.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetLevel() const { return m_nLevel; }
    COLORREF GetColour() const { return m_colour; }

protected:
    void DrawProgress(CDC* dc, int x, int y);
    void DrawOneLevel(CDC* dc, int x, int y, int half);
    int IsEnableFromProperty(UINT id);

private:
    int m_nLevel = -1;
    COLORREF m_colour;
};
