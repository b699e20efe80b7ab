// The state marks of a thumbnail cell: the loading frame, the viewed check mark, the check
// mark of a series shown on a monitor and the two-box bar of viewed frames.
#pragma once

#include "api/render2d/VUIComponent.h"
#include "viewer/module/HalvexExport.h"

class CVThumbnailMarkContext;

class HALVEX_EXPORT CVThumbnailUIOpen : public CVUIComponent {
public:
    static constexpr COLORREF kOtherMonitorColour = RGB(255, 128, 0);

    explicit CVThumbnailUIOpen(int componentId) : CVUIComponent(componentId) {}
    ~CVThumbnailUIOpen() override = default;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Enable(int enable) override
    {
        m_enabled = enable;
        return 0;
    }
    int Reset() override { return 0; }
    int SetPosition(RECT* rect) override
    {
        if (rect != nullptr)
            m_position = *rect;
        return 0;
    }

    // Total and viewed frames of the cell's thumbnail (over its series in series mode).
    static void CountFrames(CVThumbnailMarkContext& context, int& total, int& viewed);

private:
    void DrawLoadingFrame(CDC* dc, CVThumbnailMarkContext& context, std::intptr_t mark);
    void DrawCheck(CDC* dc, const POINT* strokes, COLORREF outer, COLORREF inner);
    void DrawViewedBar(CDC* dc, CVThumbnailMarkContext& context);
};
