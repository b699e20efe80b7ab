/*
 * Draws the state marks of one thumbnail cell, in coordinates that start at the cell's top left
 * corner. Draw reads the loading and viewed marks from the thumbnail's parameters, then paints the
 * frame, the check marks and finally the bar, so later marks lie over earlier ones. The bar's
 * state comes from CountFrames, which adds up frames over the series or takes the single instance,
 * depending on the mode.
 */
#include "viewer/thumbnail/VThumbnailUIOpen.h"

#include "Ylvane/XPenDC.h"
#include "api/framework/VParamIDGen.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "viewer/thumbnail/VThumbnailMarkContext.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"

namespace thumbnailuiopen {

// Whether the series is shown on the current virtual monitor (1), on another one (2) or not at
// all (0): the layout manipulator does not answer that yet, so no monitor mark is drawn.
int SeriesDisplayState(CVThumbnailMarkContext& /*context*/)
{
    return 0;
}

} // namespace thumbnailuiopen

void CVThumbnailUIOpen::CountFrames(CVThumbnailMarkContext& c, int& total, int& viewed)
{
    total = 0;
    viewed = 0;
    if (c.instance == nullptr)
        return;
    // In mode 1, or without a series, the cell stands for one instance. Otherwise the whole series
    // is summed: instances of 1, 20 and 1 frames give a total of 22, and an instance that cannot
    // be fetched adds nothing.
    if (c.set->GetMode() == 1 || c.series == nullptr) {
        total = c.instance->GetFrameCount();
        viewed = c.instance->Identity().GetViewedFrameCount();
        return;
    }
    for (int i = 0; i < c.series->GetInstanceCount(); ++i)
        if (CVDataInstanceInfo* each = c.series->GetInstanceInfo(i)) {
            total += each->GetFrameCount();
            viewed += each->Identity().GetViewedFrameCount();
        }
}

// Mark 1 gives a solid frame and mark 2 a hatched one; other values draw nothing.
void CVThumbnailUIOpen::DrawLoadingFrame(CDC* dc, CVThumbnailMarkContext& c, std::intptr_t mark)
{
    const CRect cell(0, 0, c.rect.Width(), c.rect.Height());
    if (mark == 1) {
        CBrush brush(c.colour);
        dc->FrameRect(&cell, &brush);
    } else if (mark == 2) {
        CBrush hatch;
        hatch.CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
        // Windows fills the gaps of a hatch brush with the background colour, and only in OPAQUE
        // mode. Both settings are put back because the marks that follow use the same device
        // context.
        const COLORREF old = dc->SetBkColor(c.colour);
        const int mode = dc->SetBkMode(OPAQUE);
        dc->FrameRect(&cell, &hatch);
        dc->SetBkMode(mode);
        dc->SetBkColor(old);
    }
}

void CVThumbnailUIOpen::DrawCheck(CDC* dc, const POINT* strokes, COLORREF outer, COLORREF inner)
{
    // The wide stroke has to come first: the 3-pixel stroke then covers its middle and leaves
    // about one pixel of the outer colour on either side.
    for (const auto& [width, colour] : {std::pair<int, COLORREF>{5, outer}, std::pair<int, COLORREF>{3, inner}}) {
        const CXPenDC pen(dc->GetSafeHdc(), colour, width);
        dc->MoveTo(strokes[0]);
        dc->LineTo(strokes[1]);
        dc->MoveTo(strokes[2]);
        dc->LineTo(strokes[3]);
    }
}

void CVThumbnailUIOpen::DrawViewedBar(CDC* dc, CVThumbnailMarkContext& c)
{
    int total = 0;
    int viewed = 0;
    CountFrames(c, total, viewed);
    // With no viewed frame there is no bar at all, not even its empty frame.
    if (viewed < 1)
        return;
    // Sizes follow the cell height. For 100 pixels b is 10 and y is 90: the frame spans (2, 88) to
    // (24, 98), the first box (4, 90) to (12, 96) and the second (14, 90) to (22, 96).
    const int o = c.rect.Height();
    const int b = o / 10;
    const int y = o - b;
    CBrush brush(c.colour);
    const CRect frame(2, y - 2, 2 + 2 * b + 2, y - 2 + b);
    dc->FrameRect(&frame, &brush);
    const CRect first(4, y, 4 + b - 2, y + b - 4);
    dc->FillRect(&first, &brush);
    // The first box means that viewing has begun, the second that it is complete: 5 of 20 frames
    // fill one box, 20 of 20 fill both.
    if (viewed >= total) {
        const CRect second(b + 4, y, b + 4 + b - 2, y + b - 4);
        dc->FillRect(&second, &brush);
    }
}

int CVThumbnailUIOpen::Draw(CDC* dc)
{
    if (dc == nullptr || m_enabled == 0)
        return 0;
    CVThumbnailMarkContext c(this);
    if (!c.Ready() || c.thumbnail == nullptr)
        return 0;
    const int t = c.rect.Width();
    const int o = c.rect.Height();
    // Both values start at 0, so a parameter that is not delivered leaves its mark off.
    std::intptr_t loading = 0;
    int viewedMark = 0;
    c.thumbnail->GetParam(CVParamIDGen::GenID(CString(), 0, CVThumbnailParameter::kLoadingMark, c.index), &loading, nullptr);
    c.thumbnail->GetParam(CVParamIDGen::GenID(CString(), 0, CVThumbnailParameter::kViewedMark, c.index), &viewedMark, nullptr);
    DrawLoadingFrame(dc, c, loading);
    if (viewedMark != 0) {
        // In a 100 x 100 cell the strokes run from (25, 50) and from (75, 25) and meet at (50,
        // 75).
        const POINT strokes[4] = {{t / 4, 2 * o / 4}, {2 * t / 4, 3 * o / 4}, {3 * t / 4, o / 4}, {2 * t / 4, 3 * o / 4}};
        DrawCheck(dc, strokes, RGB(0, 0, 0), RGB(255, 255, 255));
    }
    if (c.set->GetMode() == 0) {
        const int state = thumbnailuiopen::SeriesDisplayState(c);
        if (state == 1 || state == 2) {
            const POINT strokes[4] = {{t / 4, o / 4}, {2 * t / 4, 3 * o / 4}, {3 * t / 4, 2 * o / 4}, {2 * t / 4, 3 * o / 4}};
            if (state == 1)
                DrawCheck(dc, strokes, RGB(255, 255, 255) - c.colour, c.colour);
            else
                DrawCheck(dc, strokes, RGB(0, 0, 0), kOtherMonitorColour);
        }
    }
    DrawViewedBar(dc, c);
    return 2;
}
