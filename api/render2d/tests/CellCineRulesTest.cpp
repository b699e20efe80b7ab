// The rules of the in-view cine bar of a cell: intervals by speed, loop and sweep steps, the
// buttons a cell's width leaves, where the buttons stand, and the settings that start playback.
#include "api/render2d/VUICineControl.h"

#include "Wendril/EXMultiSliderCtrl.h"

#include <gtest/gtest.h>

namespace cell_cine_rules_test {

// The interval is 1000 / (index + 1) in whole milliseconds, after the index is held between 0 and
// top - 1. Index 2 gives 333 and index 44 gives 22; 998 with a top of 45 is held at 44, so it also
// gives 22. A top of 2000 lets the division reach 0.
TEST(CellCineRules, IntervalsByIndexClampBadSpeeds)
{
    struct Case {
        int index;
        int top;
        int interval;
    };
    // 0 or less and past the top (a cine_speed of "0", "-5" or "999") hold at the slider's ends.
    const Case cases[] = {{2, 45, 333}, {0, 45, 1000}, {44, 45, 22}, {-1, 45, 1000}, {-6, 45, 1000},
                          {998, 45, 22}, {59, 60, 16}, {1999, 2000, 0}, {5, 0, 1000}};
    for (const Case& c : cases) {
        EXPECT_EQ(CVUICineControl::IntervalOfIndex(c.index, c.top), c.interval) << c.index << " of " << c.top;
        const int clamped = CVUICineControl::ClampSpeedIndex(c.index, c.top);
        EXPECT_GE(clamped, 0);
        // A top of 0 leaves no valid index, yet the clamp still answers 0, hence the max.
        EXPECT_LE(clamped, std::max(0, c.top - 1));
    }
}

TEST(CellCineRules, LoopWrapsAndSweepTurnsAtTheEnds)
{
    struct Case {
        int frame, count, offset, mode, bouncing;
        int next, bouncingAfter;
    };
    // Mode 0 wraps: 0 by -1 of 10 gives 9. In mode 1 the bouncing flag reverses the offset, so 9
    // by 1 goes to 8 when it is set. A step past an end keeps the frame and flips the flag, which
    // is why a single frame stays at 0 and just turns. A count of 0 answers frame 0.
    const Case cases[] = {
        {0, 10, -1, 0, 0, 9, 0}, {9, 10, 1, 0, 0, 0, 0}, {3, 10, 1, 0, 0, 4, 0},
        {9, 10, 1, 1, 0, 9, 1},  {9, 10, 1, 1, 1, 8, 1}, {0, 10, 1, 1, 1, 0, 0},
        {0, 10, 1, 1, 0, 1, 0},  {0, 1, 1, 0, 0, 0, 0},  {0, 1, 1, 1, 0, 0, 1},
        {0, 0, 1, 0, 0, 0, 0},   {5, 10, -5, 0, 0, 0, 0}, {29, 30, -29, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int bouncing = c.bouncing;
        EXPECT_EQ(CVUICineControl::NextFrame(c.frame, c.count, c.offset, c.mode, bouncing), c.next)
            << c.frame << "/" << c.count << " by " << c.offset << " mode " << c.mode;
        EXPECT_EQ(bouncing, c.bouncingAfter);
    }
    // Two sweep ticks from the last frame: the first keeps it and turns, the second goes back.
    int bouncing = 0;
    int frame = CVUICineControl::NextFrame(9, 10, 1, 1, bouncing);
    frame = CVUICineControl::NextFrame(frame, 10, 1, 1, bouncing);
    EXPECT_EQ(frame, 8);
}

TEST(CellCineRules, ButtonsByWidthAndWhereTheyStand)
{
    struct Case {
        int width;
        CSize range;
    };
    // The range holds the first and last button shown. Eight buttons of 20 need 160: at 130 one is
    // dropped on each side, leaving 1 to 6, while at 150 all eight stay although 10 are lacking.
    // However narrow the cell, as at 10, the middle two remain.
    const Case cases[] = {{70, CSize(3, 4)}, {100, CSize(2, 5)}, {130, CSize(1, 6)}, {150, CSize(0, 7)},
                          {170, CSize(0, 7)}, {10, CSize(3, 4)}};
    for (const Case& c : cases) {
        const CSize range = CVUICineControl::ActiveRange(c.width, 200, c.width - 8 * 20, 20);
        EXPECT_EQ(range.cx, c.range.cx) << c.width;
        EXPECT_EQ(range.cy, c.range.cy) << c.width;
    }
    EXPECT_EQ(CVUICineControl::ActiveRange(0, 50, -160, 20).cx, 0);
    // Without a height, cx comes back as the width passed in, 40, and not as a button index.
    EXPECT_EQ(CVUICineControl::ActiveRange(40, 0, -120, 20).cx, 40);
    const CRect cell(100, 50, 400, 350);
    for (int i = 0; i < 8; ++i) {
        const CRect button = CVUICineControl::ButtonRect(cell, i, 20, 20);
        // The middle of the cell is (100 + 400) / 2 = 250, and four buttons stand on each side of
        // it: button 0 starts at 170 and button 4 at 250. The top lies 4 below the cell's top.
        EXPECT_EQ(button.left, 250 - (4 - i) * 20);
        EXPECT_EQ(button.top, 54);
        EXPECT_EQ(button.Width(), 20);
        EXPECT_EQ(button.Height(), 20);
    }
    EXPECT_EQ(CVUICineControl::ButtonRect(cell, 0, 32, 32).left, 250 - 128);
}

TEST(CellCineRules, SettingsThatStartPlayback)
{
    const CString zero(L"0");
    const CString one(L"1");
    // A missing option counts as on; "0" turns playback off.
    EXPECT_TRUE(CVUICineControl::AutoStartByOption(nullptr));
    EXPECT_TRUE(CVUICineControl::AutoStartByOption(&one));
    EXPECT_FALSE(CVUICineControl::AutoStartByOption(&zero));
    struct Case {
        bool entry;
        CString hanging, autoPlay;
        int option;
        bool starts;
    };
    // Without a layout entry the option decides. With one, a hanging value of "1" also leaves it
    // to the option, even against autoPlay; otherwise autoPlay must be "1" and the option is
    // ignored.
    const Case cases[] = {
        {false, L"", L"", 1, true},    {false, L"", L"", 0, false},  {true, L"1", L"0", 1, true},
        {true, L"1", L"1", 0, false},  {true, L"0", L"1", 0, true},  {true, L"", L"1", 0, true},
        {true, L"0", L"0", 1, false},  {true, L"", L"", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVUICineControl::AutoStartByLayout(c.entry, c.hanging, c.autoPlay, c.option), c.starts)
            << c.entry << " " << c.hanging.GetString() << " " << c.autoPlay.GetString() << " " << c.option;
}

TEST(CellCineRules, ABarOutsideAViewStaysQuiet)
{
    // No parent view, no parameters: every entry point answers without touching anything.
    CVUICineControl bar;
    EXPECT_EQ(bar.ResetCine(), 0);
    EXPECT_EQ(bar.StartCine(), 0);
    EXPECT_EQ(bar.StartCineRecord(), 0);
    EXPECT_EQ(bar.MoveFrameByOffset(1), 0);
    bar.SetDibInfo();
    EXPECT_EQ(bar.MoveFrameByOffset(1), 0);
    EXPECT_EQ(bar.ProcessSliderAction(nullptr, 3), 0);
    EXPECT_EQ(bar.ProcessTimerAction(CVUICineControl::kTimerId), 2);
    // The starting speed is 3 frames a second, and 1000 / 3 gives 333.
    EXPECT_EQ(bar.GetTimerInterval(), 333);
    EXPECT_EQ(bar.GetFrameSpeed(), 3);
    POINT point{10, 10};
    EXPECT_EQ(bar.HitTest(&point), 0);
    EXPECT_EQ(bar.Draw(nullptr), 0);
    EXPECT_EQ(bar.EraseCine(), 2);
    EXPECT_EQ(bar.IsShown(), 0);
    SGripInfo grip{};
    grip.dValue = 19.4;
    // The grip value 19.4 rounds to index 19, and the speed shown is the index plus one.
    EXPECT_EQ(CVUICineControl::MakeTickTextForSpeed(grip), CString(L"20fps"));
}

} // namespace cell_cine_rules_test
