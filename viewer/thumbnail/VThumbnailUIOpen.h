// The state marks of a thumbnail cell: the loading frame, the viewed check mark, the check
// mark of a series shown on a monitor and the two-box bar of viewed frames.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/thumbnail/VThumbnailMark.h"

class CVThumbnailMarkContext;

class HALVEX_EXPORT CVThumbnailUIOpen : public CVThumbnailMark {
public:
    static constexpr COLORREF kOtherMonitorColour = RGB(255, 128, 0);

    explicit CVThumbnailUIOpen(int componentId) : CVThumbnailMark(componentId, 0) {}
    ~CVThumbnailUIOpen() override = default;

    int Draw(CDC* dc) override;

    // Total and viewed frames of the cell's thumbnail (over its series in series mode).
    static void CountFrames(CVThumbnailMarkContext& context, int& total, int& viewed);

private:
    void DrawLoadingFrame(CDC* dc, CVThumbnailMarkContext& context, std::intptr_t mark);
    void DrawCheck(CDC* dc, const POINT* strokes, COLORREF outer, COLORREF inner);
    void DrawViewedBar(CDC* dc, CVThumbnailMarkContext& context);
};
