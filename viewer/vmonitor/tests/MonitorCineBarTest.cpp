// The monitor cine strip: its row laid out and centred at each zoom, the commands of its
// controls and of the frame's cine commands, the speeds of the slider, and bad grip messages.
#include "viewer/module/VWndCineControlSCR.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "ui/UiThread.h"
#include "viewer/viewmodel/VMonitorCineProcessor.h"
#include "viewer/vmonitor/tests/CineViewsFake.h"

#include <gtest/gtest.h>

namespace monitorcinebartest {

TEST(MonitorCineBar, RowIsCentredAndAsWideAsItsControlsAtEachZoom)
{
    const struct {
        float ratio;
        int width, button, top;
    } cases[] = {{1.0f, 373, 24, 3}, {1.2f, 393, 24, 3}, {1.6f, 623, 41, 3}, {2.0f, 663, 41, 3}};
    for (const auto& c : cases) {
        CVWndCineControlSCR bar(0, c.ratio);
        const CRect client(0, 0, 1000, 48);
        bar.RecalcLayout(client);
        const int left = bar.GetCtrlRect(0).left;
        const int right = bar.GetCtrlRect(4).right;
        EXPECT_EQ(right - left, c.width) << c.ratio;
        EXPECT_EQ(left, (1000 - c.width) / 2) << c.ratio;
        EXPECT_EQ(bar.GetCtrlRect(1).Width(), static_cast<int>(c.ratio * 100)) << c.ratio;
        EXPECT_EQ(bar.GetCtrlRect(2).Width(), 8 * c.button) << c.ratio;
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(bar.GetButtonRect(i).left, bar.GetCtrlRect(2).left + i * c.button) << c.ratio << " " << i;
            EXPECT_EQ(bar.GetButtonRect(i).top, c.top) << c.ratio;
        }
        EXPECT_TRUE(bar.GetCtrlRect(5).IsRectEmpty());
        EXPECT_TRUE(bar.GetButtonRect(8).IsRectEmpty());
        EXPECT_TRUE(bar.GetButtonRect(-1).IsRectEmpty());
        // Hits: the buttons, the toggles, the options; the slider keeps the previous index.
        EXPECT_EQ(bar.HitTest(bar.GetButtonRect(3).CenterPoint(), -1), 3);
        EXPECT_EQ(bar.HitTest(bar.GetCtrlRect(0).CenterPoint(), -1), 8);
        EXPECT_EQ(bar.HitTest(bar.GetCtrlRect(3).CenterPoint(), -1), 9);
        EXPECT_EQ(bar.HitTest(bar.GetCtrlRect(4).CenterPoint(), -1), 10);
        EXPECT_EQ(bar.HitTest(bar.GetCtrlRect(1).CenterPoint(), 6), 6);
        EXPECT_EQ(bar.HitTest(CPoint(0, 0), 6), -1);
    }
}

TEST(MonitorCineBar, ControlsAndFrameCommandsReachTheProcessor)
{
    const int commands[11] = {0, 1, 3, 5, 4, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(CVWndCineControlSCR::CommandOfIndex(i), commands[i]) << i;
    EXPECT_EQ(CVWndCineControlSCR::CommandOfIndex(-1), -1);
    EXPECT_EQ(CVWndCineControlSCR::CommandOfIndex(11), -1);
    const int frameToIndex[][2] = {{0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, 4}, {5, 3}, {6, 5}, {7, 6}, {8, 7}, {9, -1}, {-3, -1}};
    for (const auto& pair : frameToIndex)
        EXPECT_EQ(CVWndCineControlSCR::IndexOfFrameCommand(pair[0]), pair[1]) << pair[0];

    ASSERT_TRUE(MakeUiThread());
    auto views = std::make_unique<cinefake::Processor>();
    cinefake::ViewParams& view = views->Add(8, 3);
    CVWndCineControlSCR bar(0, 1.0f, std::move(views));
    CVMonitorCineProcessor* cine = bar.GetProcessor();
    ASSERT_NE(cine, nullptr);
    EXPECT_EQ(bar.GetControlPosition(), 0);
    EXPECT_FALSE(bar.IsCinePlaying());
    EXPECT_EQ(bar.SetCineMode(4), 1);
    EXPECT_TRUE(bar.IsCinePlaying());
    EXPECT_EQ(cine->IsBackward(), 0);
    EXPECT_EQ(bar.GetHoverIndex(), -1);
    EXPECT_EQ(bar.SetCineMode(2), 0) << "command 2 has no button";
    EXPECT_TRUE(bar.IsCinePlaying());
    EXPECT_EQ(bar.SetCineMode(3), 1);
    EXPECT_EQ(cine->IsBackward(), 1);
    EXPECT_EQ(bar.SetCineMode(5), 1);
    EXPECT_FALSE(bar.IsCinePlaying());
    bar.ToggleCine();
    EXPECT_TRUE(bar.IsCinePlaying());
    EXPECT_EQ(cine->IsBackward(), 1) << "the toggle plays on in the last direction";
    bar.StopCine();
    EXPECT_FALSE(bar.IsCinePlaying());
    bar.SetCineDirection(1);
    EXPECT_FALSE(bar.IsCinePlaying()) << "a direction alone starts nothing";
    EXPECT_EQ(cine->IsBackward(), 0);

    const int allBefore = cine->IsSelectAll();
    bar.SetHoverIndex(8);
    bar.ProcessButton();
    EXPECT_EQ(cine->IsSelectAll(), allBefore != 0 ? 0 : 1);
    const int syncBefore = cine->IsSynchronised();
    bar.SetHoverIndex(9);
    bar.ProcessButton();
    EXPECT_EQ(cine->IsSynchronised(), syncBefore != 0 ? 0 : 1);
    bar.SetHoverIndex(-1);
    EXPECT_EQ(bar.ProcessButton(), 1);
    EXPECT_EQ(cine->Process(12), 0);
    // The step buttons move the view.
    view.moves.clear();
    for (int index : {0, 5, 1, 6}) {
        bar.SetHoverIndex(index);
        bar.ProcessButton();
    }
    EXPECT_EQ(view.moves, (std::vector<int>{-3, 1, -1, 7})) << "first, next, previous, last";
    // Without a processor the bar answers quietly.
    CVWndCineControlSCR bare(0, 1.0f, nullptr);
    EXPECT_EQ(bare.GetControlPosition(), -1);
    EXPECT_FALSE(bare.IsCinePlaying());
    bare.SetHoverIndex(3);
    EXPECT_EQ(bare.ProcessButton(), 1);
    EXPECT_EQ(bare.ToggleCine(), 0);
}

TEST(MonitorCineBar, SpeedPositionsGiveHalfToDoubleSpeed)
{
    const float speeds[4] = {0.5f, 1.0f, 1.5f, 2.0f};
    const int intervals[4] = {100, 50, 33, 25};
    ASSERT_TRUE(MakeUiThread());
    auto views = std::make_unique<cinefake::Processor>();
    views->Add(8, 0);
    CVWndCineControlSCR bar(0, 1.0f, std::move(views));
    EXPECT_FLOAT_EQ(bar.GetProcessor()->GetFrameRate(), 1.0f);
    for (int position = 0; position < 4; ++position) {
        EXPECT_FLOAT_EQ(CVWndCineControlSCR::SpeedOfPosition(position), speeds[position]);
        SGripInfo grip{};
        grip.dValue = position + 0.4;
        EXPECT_EQ(bar.OnSpeedGrip(1, reinterpret_cast<LPARAM>(&grip)), 0);
        EXPECT_EQ(bar.GetSpeedPosition(), position);
        EXPECT_FLOAT_EQ(bar.GetProcessor()->GetFrameRate(), speeds[position]);
        EXPECT_EQ(bar.GetProcessor()->IntervalMs(), intervals[position]);
    }
    // A playing cine restarts at the new speed and plays on.
    bar.SetCineMode(4);
    SGripInfo grip{};
    grip.dValue = 0.6;
    bar.OnSpeedGrip(1, reinterpret_cast<LPARAM>(&grip));
    EXPECT_TRUE(bar.IsCinePlaying());
    // Grip messages without their arguments, or with values off the range, change nothing.
    EXPECT_EQ(bar.OnSpeedGrip(0, reinterpret_cast<LPARAM>(&grip)), -1);
    EXPECT_EQ(bar.OnSpeedGrip(1, 0), -1);
    EXPECT_EQ(bar.GetSpeedPosition(), 1);
    for (double value : {-7.0, -0.6, 3.5, 9.0, 1e300}) {
        grip.dValue = value;
        EXPECT_EQ(bar.OnSpeedGrip(1, reinterpret_cast<LPARAM>(&grip)), 0);
        EXPECT_EQ(bar.GetSpeedPosition(), 1) << value;
        EXPECT_FLOAT_EQ(bar.GetProcessor()->GetFrameRate(), 1.0f) << value;
    }
}

} // namespace monitorcinebartest
