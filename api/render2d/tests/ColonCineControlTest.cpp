// The colon cine bar: fixed pixel sizes whatever the monitor's ratio, the last frame shown at
// the start, steps that wrap at the range's ends and show the frame by its index (37045), and
// the left half of the capture picture doing nothing.
#include "CineBarFixture.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "api/render2d/VWndCineControlForColon.h"

#include <gtest/gtest.h>

namespace colon_cine_test {

using cine_fixture::CineBed;
using cine_fixture::Pump;

CVWndCineControlForColon& MakeColonBar(CineBed& bed, int frames, int width = 640)
{
    auto bar = std::make_unique<CVWndCineControlForColon>(&bed.view, frames);
    auto* made = bar.get();
    bed.bar = std::move(bar);
    made->Create(nullptr, L"Cine Control", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, 24),
                 &bed.window, CVWndCineControl::kControlId);
    Pump();
    return *made;
}

// The frame last written through 37045; -1 when none was.
long long ShownFrame(CineBed& bed)
{
    long long shown = -1;
    for (const auto& [key, value] : bed.services.relations.params->values)
        if (key.first == CVParamIDGen::FetchID(CVWndCineControlForColon::kShowFrame))
            shown = value;
    return shown;
}

} // namespace colon_cine_test

TEST(ColonCineControl, FixedSizesTheLastFrameFirstAndStepsThatWrap)
{
    using namespace colon_cine_test;
    for (const int ratio : {100, 150}) {
        SCOPED_TRACE(ratio);
        CineBed bed(ratio);
        CVWndCineControlForColon& bar = MakeColonBar(bed, 30);
        const int m = 320;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bar.ButtonRect(i), CRect(m - 120 + 20 * i, 2, m - 100 + 20 * i, 22)) << i;
        EXPECT_EQ(bar.ButtonRect(8), CRect(m + 40, 2, m + 85, 22));
        EXPECT_EQ(bar.ButtonRect(9), CRect(m + 85, 2, m + 130, 22));
        EXPECT_EQ(bar.FrameSliderRect(), CRect(m + 130, 2, m + 230, 22));
        EXPECT_EQ(bar.SpeedSliderRect(), CRect(m - 220, 2, m - 120, 22));
        EXPECT_EQ(bar.GetCurrentFrame(), 29);
        EXPECT_EQ(ShownFrame(bed), 29);
        int lo = 0;
        int hi = 0;
        bar.GetRange(lo, hi);
        EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 29));
        // Next at the end wraps to the start, previous at the start to the end.
        EXPECT_EQ(bar.MoveFrameByOffset(1), 2);
        EXPECT_EQ(bar.GetCurrentFrame(), 0);
        EXPECT_EQ(ShownFrame(bed), 0);
        bar.GetFrameSlider()->SetValueOfStartGrip(5, FALSE);
        bar.GetFrameSlider()->SetValueOfEndGrip(8, FALSE);
        EXPECT_EQ(bar.MoveFrameByOffset(-1), 2);
        EXPECT_EQ(bar.GetCurrentFrame(), 7);
        EXPECT_EQ(bar.MoveFrameByOffset(1), 2);
        EXPECT_EQ(bar.GetCurrentFrame(), 4);
        double position = 0;
        bar.GetFrameSlider()->GetValueOfSelGrip(0, position);
        EXPECT_EQ(position, 5);
        // The left half of the capture picture does nothing; "last" goes to the last frame.
        bar.SetHoverIndex(8);
        bar.ProcessButton();
        EXPECT_EQ(bar.GetCurrentFrame(), 4);
        EXPECT_TRUE(bed.captures.set.frames.empty());
        bar.GetFrameSlider()->SetValueOfStartGrip(1, FALSE);
        bar.GetFrameSlider()->SetValueOfEndGrip(30, FALSE);
        bar.SetHoverIndex(6);
        bar.ProcessButton();
        EXPECT_EQ(bar.GetCurrentFrame(), 29);
        EXPECT_EQ(bar.Refresh(1), 1);
        EXPECT_EQ(bar.GetCurrentFrame(), 29);
        EXPECT_EQ(bar.CineDICOMSave(), 0);
    }
}
