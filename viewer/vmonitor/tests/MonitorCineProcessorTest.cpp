// The monitor cine over views that keep their images: the steps to the first, previous, next
// and last image, the ticks of plain, yo-yo and synchronised play, the timed play at the set
// speed, and the options as the dialog and the configuration give them.
#include "viewer/vmonitor/tests/CineViewsFake.h"

#include "api/config/tests/ConfigTestHost.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/User.h"

#include <functional>

#include <gtest/gtest.h>

namespace monitorcineprocessortest {

using cinefake::Processor;
using cinefake::ViewParams;

std::vector<int> Currents(const Processor& cine)
{
    std::vector<int> currents;
    for (const auto& view : cine.views)
        currents.push_back(view->current);
    return currents;
}

TEST(MonitorCineProcessor, StepsMoveEveryShownViewToItsFirstPreviousNextOrLastImage)
{
    const struct {
        int command;
        std::vector<int> after;
    } cases[] = {{0, {0, 0, 3}}, {1, {1, -1, 3}}, {6, {3, 1, 3}}, {7, {4, 2, 3}}};
    for (const auto& c : cases) {
        Processor cine;
        cine.Add(5, 2);
        cine.Add(3, 0);
        cine.Add(4, 3).SetShown(0); // its image is not drawn yet
        EXPECT_EQ(cine.Process(c.command), 1) << c.command;
        EXPECT_EQ(Currents(cine), c.after) << c.command;
        EXPECT_TRUE(cine.views[2]->moves.empty()) << c.command;
    }
    // A move of nothing is not written.
    Processor cine;
    cine.Add(3, 0);
    cine.Process(0);
    EXPECT_TRUE(cine.views[0]->moves.empty());
}

TEST(MonitorCineProcessor, OnlyTheMarkedViewsStepWhenNotAllImagesTakePart)
{
    Processor cine;
    cine.Add(5, 1, true);
    cine.Add(5, 1, false);
    ASSERT_EQ(cine.IsSelectAll(), 1);
    EXPECT_EQ(cine.Process(9), 1);
    EXPECT_EQ(cine.IsSelectAll(), 0);
    cine.Process(6);
    EXPECT_EQ(Currents(cine), (std::vector<int>{2, 1}));
    cine.Process(9);
    cine.Process(6);
    EXPECT_EQ(Currents(cine), (std::vector<int>{3, 2}));
}

TEST(MonitorCineProcessor, WithoutViewsTheViewCommandsDoNothingAndOthersAreRefused)
{
    Processor cine;
    for (int command : {0, 1, 2, 3, 4, 6, 7, 8})
        EXPECT_EQ(cine.Process(command), command == 2 ? 1 : 0) << command;
    EXPECT_EQ(cine.IsPlaying(), 0);
    for (int command : {-1, 12, 99})
        EXPECT_EQ(cine.Process(command), 0) << command;
    // The toggles and stop answer without views.
    EXPECT_EQ(cine.Process(10), 1);
    EXPECT_EQ(cine.IsSynchronised(), 1);
    EXPECT_EQ(cine.Process(5), 1);
}

TEST(MonitorCineProcessor, NextStepBouncesAtTheEnds)
{
    const struct {
        int current, step, count, move;
    } cases[] = {{0, -1, 5, 1}, {2, 1, 5, 1}, {2, -1, 5, -1}, {4, 1, 5, -1}, {3, 1, 5, 1}, {0, 1, 1, -1}, {0, 1, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CVMonitorCineProcessor::NextStep(c.current, c.step, c.count), c.move)
            << c.current << " " << c.step << " " << c.count;
}

TEST(MonitorCineProcessor, PlainTicksMoveEachViewByTheStep)
{
    Processor cine;
    ViewParams& first = cine.Add(10, 4);
    ViewParams& waiting = cine.Add(10, 4);
    waiting.SetShown(0);
    cine.Process(2, 1);
    cine.Process(2, 1);
    cine.Process(2, -1);
    EXPECT_EQ(first.moves, (std::vector<int>{1, 1, -1}));
    EXPECT_TRUE(waiting.moves.empty()) << "a view waits for its image to be drawn";
}

TEST(MonitorCineProcessor, YoyoTicksBounceEachViewOnItsOwn)
{
    Processor cine;
    CVMonitorCineProcessor::Options options;
    options.yoyoPlay = true;
    cine.SetOptions(options);
    cine.Add(3, 1);
    cine.Add(2, 0);
    std::vector<std::vector<int>> seen;
    for (int tick = 0; tick < 5; ++tick) {
        cine.Process(2, 1);
        seen.push_back(Currents(cine));
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{2, 1}, {1, 0}, {0, 1}, {1, 0}, {2, 1}}));
}

TEST(MonitorCineProcessor, SynchronisedPlayShowsOneImageNumberOnEveryView)
{
    for (const bool yoyo : {false, true}) {
        SCOPED_TRACE(yoyo);
        Processor cine;
        CVMonitorCineProcessor::Options options;
        options.syncImageNumber = true;
        options.yoyoPlay = yoyo;
        options.playSpeed = 0; // no timer: the test ticks itself
        cine.SetOptions(options);
        cine.Process(10);
        ASSERT_EQ(cine.IsSynchronised(), 1);
        cine.Add(3, 1);
        cine.Add(5, 4);
        EXPECT_EQ(cine.Process(4), 1);
        EXPECT_EQ(Currents(cine), (std::vector<int>{0, 0})) << "play starts at the first image";
        std::vector<std::vector<int>> seen;
        for (int tick = 0; tick < 8; ++tick) {
            cine.Process(2, 1);
            seen.push_back(Currents(cine));
        }
        // The shorter view keeps its last image while the longer one goes on.
        const std::vector<std::vector<int>> wrapped = {{0, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {0, 0}, {1, 1}, {2, 2}};
        const std::vector<std::vector<int>> bounced = {{0, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 4}, {2, 3}, {2, 2}};
        EXPECT_EQ(seen, yoyo ? bounced : wrapped);
        // Nothing moves while one view waits for its image.
        cine.views[1]->SetShown(0);
        const int position = cine.GetSyncPosition();
        cine.Process(2, 1);
        EXPECT_EQ(cine.GetSyncPosition(), position);
    }
}

TEST(MonitorCineProcessor, BackwardSynchronisedPlayStartsAtTheLastImageNumber)
{
    Processor cine;
    CVMonitorCineProcessor::Options options;
    options.playSpeed = 0;
    cine.SetOptions(options);
    cine.Process(10);
    cine.Add(3, 1);
    cine.Add(5, 4);
    cine.Process(3);
    EXPECT_EQ(cine.IsBackward(), 1);
    EXPECT_EQ(cine.GetSyncPosition(), 4);
    cine.Process(2, -1);
    EXPECT_EQ(Currents(cine), (std::vector<int>{0, 4}));
    cine.Process(2, -1);
    EXPECT_EQ(Currents(cine), (std::vector<int>{0, 3}));
}

bool PumpUntil(const std::function<bool()>& done)
{
    return testkit::WaitUntil([&] {
        AfxPumpPendingMessages();
        RunQueuedUiWork();
        return done();
    });
}

TEST(MonitorCineProcessor, PlayTicksAtTheSetSpeedUntilStoppedAndIgnoresTicksWhilePaused)
{
    ASSERT_TRUE(MakeUiThread());
    Processor cine;
    CVMonitorCineProcessor::Options options;
    options.playSpeed = 40;
    cine.SetOptions(options);
    cine.SetFrameRate(2.0f);
    EXPECT_EQ(cine.IntervalMs(), 13);
    ViewParams& view = cine.Add(1000, 0);
    EXPECT_EQ(cine.Process(4), 1);
    EXPECT_EQ(cine.IsPlaying(), 1);
    ASSERT_TRUE(PumpUntil([&] { return view.current >= 3; }));
    EXPECT_EQ(view.moves, std::vector<int>(view.moves.size(), 1));
    // Backward plays on from where it is.
    cine.SetDirection(1);
    EXPECT_EQ(cine.IsPlaying(), 1);
    const int turned = view.current;
    ASSERT_TRUE(PumpUntil([&] { return view.current <= turned - 2; }));
    cine.SetPause(1);
    const size_t paused = view.moves.size();
    cine.TimerProc(CVMonitorCineProcessor::kTimerId);
    EXPECT_EQ(view.moves.size(), paused) << "ticks are ignored while paused";
    EXPECT_EQ(cine.IsPlaying(), 1) << "the timer runs on";
    cine.SetPause(0);
    ASSERT_TRUE(PumpUntil([&] { return view.moves.size() > paused; }));
    EXPECT_TRUE(cine.StopTimer(1));
    EXPECT_EQ(cine.IsPlaying(), 0);
    EXPECT_FALSE(cine.StopTimer(0)) << "no timer runs";
    const size_t stopped = view.moves.size();
    cine.TimerProc(CVMonitorCineProcessor::kTimerId);
    EXPECT_EQ(view.moves.size(), stopped) << "a tick queued before the stop is dropped";
    cine.TimerProc(CVMonitorCineProcessor::kTimerId + 1);
    EXPECT_EQ(view.moves.size(), stopped);
}

TEST(MonitorCineProcessor, APlaySpeedOfNothingStartsNoTimer)
{
    ASSERT_TRUE(MakeUiThread());
    Processor cine;
    CVMonitorCineProcessor::Options options;
    options.playSpeed = 0;
    cine.SetOptions(options);
    cine.Add(4, 0);
    EXPECT_EQ(cine.IntervalMs(), 0);
    EXPECT_EQ(cine.Process(4), 1);
    EXPECT_EQ(cine.IsPlaying(), 0);
    options.playSpeed = -5;
    cine.SetOptions(options);
    cine.Process(4);
    EXPECT_EQ(cine.IsPlaying(), 0);
}

TEST(MonitorCineProcessor, TheOptionsComeFromTheConfigurationAndTheDialogStoresThemLimited)
{
    configtest::Lookups lookups;
    configtest::Settings settings;
    lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
    ASSERT_TRUE(settings.Load("<viewer_config><General><Monitor_Cine_Option><Play_Speed>12</Play_Speed>"
                              "</Monitor_Cine_Option></General></viewer_config>"));
    Processor cine;
    EXPECT_EQ(cine.GetOptions().playSpeed, 12);
    EXPECT_EQ(cine.GetOptions().controlPosition, 0);
    EXPECT_FALSE(cine.GetOptions().selectAll);
    EXPECT_EQ(cine.IsSelectAll(), 0) << "the processor starts with the options' defaults";

    cine.answer = IDCANCEL;
    EXPECT_EQ(cine.Process(11), 1);
    EXPECT_EQ(cine.dialogs, 1);
    EXPECT_EQ(settings.saves, 0) << "cancelled";
    const struct {
        int typed, stored;
    } speeds[] = {{75, 40}, {0, 1}, {-3, 1}, {25, 25}};
    for (const auto& s : speeds) {
        cine.answer = IDOK;
        cine.edited.playSpeed = s.typed;
        cine.edited.controlPosition = 1;
        cine.edited.yoyoPlay = true;
        EXPECT_EQ(cine.Process(11), 1);
        EXPECT_EQ(cine.GetOptions().playSpeed, s.stored) << s.typed;
        EXPECT_EQ(cine.GetOptions().controlPosition, 1);
        EXPECT_TRUE(cine.GetOptions().yoyoPlay);
        const auto file = settings.Write("monitor-cine.xml");
        EXPECT_EQ(configtest::XPath(file, "string(//General/Monitor_Cine_Option/Play_Speed)"),
                  std::to_string(s.stored));
        EXPECT_EQ(configtest::XPath(file, "string(//General/Monitor_Cine_Option/YoYo_Play)"), "1");
        EXPECT_EQ(configtest::XPath(file, "count(//General/Monitor_Cine_Option/*)"), "5");
    }
}

TEST(MonitorCineProcessor, TheRecordingsMosaicGivesEveryViewAPlace)
{
    const struct {
        int views;
        CSize cell, grid;
    } mosaics[] = {{1, {100, 100}, {1, 1}}, {2, {100, 100}, {1, 2}}, {3, {100, 100}, {2, 2}}, {2, {100, 300}, {2, 1}},
                   {5, {200, 100}, {2, 3}}, {0, {100, 100}, {1, 1}}, {4, {0, 0}, {1, 4}}};
    for (const auto& m : mosaics)
        EXPECT_EQ(CVMonitorCineProcessor::MosaicGrid(m.views, m.cell), m.grid) << m.views << " " << m.cell.cx;
    const struct {
        const wchar_t* layout;
        CSize grid;
    } layouts[] = {{L"2 X 3", {3, 2}}, {L"1 X 1", {1, 1}}, {L" 3X1 ", {1, 3}}, {L"", {1, 1}}, {L"X", {1, 1}},
                   {L"0 X 2", {1, 1}}, {L"Default", {1, 1}}};
    for (const auto& l : layouts)
        EXPECT_EQ(CVMonitorCineProcessor::GridOfLayout(l.layout), l.grid);
}

TEST(MonitorCineProcessor, RecordingStepsEveryViewThroughItsImagesAndStopsThePlay)
{
    ASSERT_TRUE(MakeUiThread());
    Processor cine;
    ViewParams& three = cine.Add(3, 2);
    ViewParams& five = cine.Add(5, 0);
    EXPECT_EQ(cine.Process(8), 1);
    EXPECT_EQ(cine.IsPlaying(), 0);
    EXPECT_EQ(three.current, 2) << "the shorter view keeps its last image";
    EXPECT_EQ(five.current, 4);
    EXPECT_EQ(three.moves, (std::vector<int>{-2, 1, 1}));
    EXPECT_EQ(five.moves, (std::vector<int>{1, 1, 1, 1}));
}

} // namespace monitorcineprocessortest
