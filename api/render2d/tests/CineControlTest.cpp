// The cine bar on a view window: its button rectangles at the three monitor ratios, stepping
// in loops and sweeps, the play interval, playing with the window timer, and the recordings
// and captures it hands to the capture set.
#include "CineBarFixture.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "Ylvane/XMsgBox.h"
#include "ui/UiThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace cine_control_test {

using cine_fixture::CineBed;
using cine_fixture::Pump;
using cine_fixture::PumpUntil;

// Moves the bar to the frame (through 10419 and a refresh) with the range start..end (1-based).
void Place(CineBed& bed, int frame, int start, int end)
{
    CEXMultiSliderCtrl* slider = bed.bar->GetFrameSlider();
    slider->SetValueOfStartGrip(start, FALSE);
    slider->SetValueOfEndGrip(end, FALSE);
    bed.services.relations.params->values[{10419, -1}] = frame;
    bed.bar->Refresh(1);
}

TEST(CineControl, ButtonsAndSlidersSitWhereTheRatioPutsThem)
{
    struct Case {
        int ratio;
        int mode;
        int button;   // small button size
        int wide;     // wide button width
        int first;    // left of button 0 on a 640-pixel bar (middle 320)
        int eighth;   // left of button 8 (recording variant only)
        int frameX;   // left of the frame slider
        int speedX;   // left of the speed slider
    };
    const Case cases[] = {
        {100, 0, 20, 45, 320 - 4 * 20, 0, 320 + 3 * 20, 320 - 4 * 20 - 100},
        {120, 0, 20, 45, 320 - 4 * 20, 0, 320 + 3 * 20, 320 - 4 * 20 - 120},
        {160, 0, 32, 57, 320 - 4 * 32, 0, 320 + 3 * 32, 320 - 4 * 32 - 160},
        {100, 1, 20, 45, 320 - 6 * 20, 320 + 40, 320 + 40 + 45, 320 - 6 * 20 - 100},
        {160, 1, 32, 57, 320 - 6 * 32, 320 + 64, 320 + 64 + 57, 320 - 6 * 32 - 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " mode " << c.mode);
        CineBed bed(c.ratio);
        CVWndCineControl& bar = bed.MakeBar(c.mode, 10);
        EXPECT_EQ(bar.GetButtonWidth(), c.button);
        EXPECT_EQ(bar.ButtonRect(0), CRect(c.first, 2, c.first + c.button, 2 + c.button));
        EXPECT_EQ(bar.ButtonRect(6).left, c.first + 6 * c.button);
        if (c.mode != 0) {
            EXPECT_EQ(bar.ButtonRect(8), CRect(c.eighth, 2, c.eighth + c.wide, 2 + c.button));
        }
        CRect frame;
        bar.GetFrameSlider()->GetWindowRect(&frame);
        bed.window.ScreenToClient(&frame);
        EXPECT_EQ(frame.left, c.frameX);
        EXPECT_EQ(frame.Width(), c.ratio);
        CRect speed;
        bar.GetSpeedSlider()->GetWindowRect(&speed);
        bed.window.ScreenToClient(&speed);
        EXPECT_EQ(speed.left, c.speedX);
        // The seven-button variant has nothing to hit right of the last button.
        const CPoint eighthCentre = bar.ButtonRect(c.mode != 0 ? 8 : 7).CenterPoint();
        EXPECT_EQ(bar.HitButton(eighthCentre), c.mode != 0 ? 8 : -1);
        EXPECT_EQ(bar.HitButton(bar.ButtonRect(3).CenterPoint()), 3);
        EXPECT_EQ(bar.HitButton(CPoint(0, 0)), -1);
    }
}

TEST(CineControl, StepsLoopOrSweepInsideTheRange)
{
    struct Case {
        const char* name;
        int mode;  // property 10118
        int frame;
        int start;
        int end;
        int offset;
        int expectedFrame;
        int expectedStep;
    };
    const Case cases[] = {
        {"loop: next inside", 0, 5, 1, 30, 1, 6, 1},
        {"loop: previous at the range start wraps to its end", 0, 4, 5, 8, -1, 7, 3},
        {"loop: next at the range end wraps to its start", 0, 7, 5, 8, 1, 4, -3},
        {"loop: first with the start above 1 wraps to the end", 0, 6, 5, 8, -6, 7, 3},
        {"sweep: forward at the end turns back", 1, 7, 5, 8, 1, 6, -1},
        {"sweep: backward at the start turns forward", 1, 4, 5, 8, -1, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CineBed bed;
        bed.properties.props.ints[10118] = c.mode;
        bed.MakeBar(0, 30);
        Place(bed, c.frame, c.start, c.end);
        ASSERT_EQ(bed.bar->GetCurrentFrame(), c.frame);
        EXPECT_EQ(bed.bar->MoveFrameByOffset(c.offset, 1), 2);
        EXPECT_EQ(bed.bar->GetCurrentFrame(), c.expectedFrame);
        EXPECT_EQ(bed.services.params.Value(10002), c.expectedStep);
        double position = 0;
        bed.bar->GetFrameSlider()->GetValueOfSelGrip(0, position);
        EXPECT_EQ(position, c.expectedFrame + 1);
    }
}

TEST(CineControl, ASweepKeepsItsDirectionUntilTheOtherEnd)
{
    CineBed bed;
    bed.properties.props.ints[10118] = 1;
    bed.MakeBar(0, 30);
    Place(bed, 7, 5, 8);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        bed.bar->MoveFrameByOffset(1, 1);
        frames.push_back(bed.bar->GetCurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{6, 5, 4, 5, 6}));
}

TEST(CineControl, ButtonsStepTheViewAndNothingHappensWithoutFrames)
{
    CineBed bed;
    bed.MakeBar(0, 30);
    Place(bed, 0, 1, 30);
    const struct {
        int button;
        int frame;
        long long step;
    } presses[] = {{5, 1, 1}, {6, 29, 28}, {1, 28, -1}, {0, 0, -28}};
    for (const auto& press : presses) {
        bed.bar->SetHoverIndex(press.button);
        bed.bar->ProcessButton();
        EXPECT_EQ(bed.bar->GetCurrentFrame(), press.frame) << press.button;
        EXPECT_EQ(bed.services.params.Value(10002), press.step) << press.button;
    }

    CineBed empty;
    CVWndCineControl& bar = empty.MakeBar(0, 0);
    double lo = -1;
    double hi = -1;
    bar.GetFrameSlider()->GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    empty.services.params.writes.clear();
    for (int button : {0, 1, 5, 6}) {
        bar.SetHoverIndex(button);
        bar.ProcessButton();
    }
    EXPECT_EQ(bar.GetCurrentFrame(), 0) << "a step without frames goes nowhere";
    EXPECT_TRUE(empty.services.params.writes.empty());
}

TEST(CineControl, PlayIntervalFollowsTheSpeed)
{
    const struct {
        int position;
        int interval;
    } cases[] = {{0, 1000}, {1, 500}, {19, 50}, {24, 40}, {39, 25}, {44, 22}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CVWndCineControl::IntervalOfSpeed(c.position), c.interval) << c.position;

    const struct {
        const char* unit;
        int speed;        // property 10201, absent when 0
        int position;     // the speed grip
        double rangeMax;  // of the speed slider
    } units[] = {{"2D", 0, 19, 44}, {"2D", 45, 44, 44}, {"VR", 10, 15, 20}, {"MIP", 0, 15, 20}, {"Endo", 0, 15, 20}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        CineBed bed;
        bed.view.SetUnitName(CString(u.unit));
        if (u.speed != 0)
            bed.properties.props.ints[10201] = u.speed;
        CVWndCineControl& bar = bed.MakeBar(0, 12);
        EXPECT_EQ(bar.GetSpeedPosition(), u.position);
        EXPECT_EQ(bar.GetFrameSpeed(), u.position + 1);
        EXPECT_EQ(bar.GetSpeedSlider()->GetRangeMax(), u.rangeMax);
        // A 3D unit starts at its last frame and tells the view so.
        if (CString(u.unit) != L"2D") {
            EXPECT_EQ(bed.services.params.Value(10419), 11);
        }
    }
}

TEST(CineControl, PlayAdvancesUntilStop)
{
    CineBed bed;
    bed.properties.props.ints[10201] = 45;  // interval 0: every timer message steps
    CVWndCineControl& bar = bed.MakeBar(0, 30);
    Place(bed, 0, 1, 30);
    bar.SetHoverIndex(4);
    bar.ProcessButton();
    EXPECT_EQ(bar.GetPlayStatus(), 1);
    EXPECT_EQ(bed.view.GetCinePlayStatus(), 1);
    ASSERT_TRUE(PumpUntil([&] { return bar.GetCurrentFrame() >= 3; }));
    EXPECT_EQ(bed.services.params.Value(10002), 1);
    bar.StopPlaying();
    EXPECT_EQ(bar.GetPlayStatus(), 0);
    EXPECT_EQ(bed.view.GetCinePlayStatus(), 0);
    const int stopped = bar.GetCurrentFrame();
    Pump();
    EXPECT_EQ(bar.GetCurrentFrame(), stopped);

    bar.SetHoverIndex(2);
    bar.ProcessButton();
    EXPECT_EQ(bar.GetPlayDirection(), -1);
    ASSERT_TRUE(PumpUntil([&] { return bar.GetCurrentFrame() < stopped; }));
    bar.StopPlaying();
}

TEST(CineControl, GripMessagesStepFromThePositionGripOnly)
{
    CineBed bed;
    CVWndCineControl& bar = bed.MakeBar(0, 30);
    Place(bed, 2, 1, 30);
    SGripInfo start{-2, 9.0};
    SGripInfo position{0, 9.4};
    const WPARAM frameSlider = reinterpret_cast<WPARAM>(bar.GetFrameSlider()->GetSafeHwnd());
    bar.SendMessage(WM_EXMULTISLIDER_MOVED, frameSlider, reinterpret_cast<LPARAM>(&start));
    bar.SendMessage(WM_EXMULTISLIDER_MOVED, 0, reinterpret_cast<LPARAM>(&position));
    bar.SendMessage(WM_EXMULTISLIDER_DONE, frameSlider, 0);
    EXPECT_EQ(bar.GetCurrentFrame(), 2);
    bar.SendMessage(WM_EXMULTISLIDER_DONE, frameSlider, reinterpret_cast<LPARAM>(&position));
    EXPECT_EQ(bar.GetCurrentFrame(), 8);
    EXPECT_EQ(bed.services.params.Value(10002), 6);
    SGripInfo speed{0, 29.6};
    bar.SendMessage(WM_EXMULTISLIDER_DONE, reinterpret_cast<WPARAM>(bar.GetSpeedSlider()->GetSafeHwnd()),
                    reinterpret_cast<LPARAM>(&speed));
    EXPECT_EQ(bar.GetSpeedPosition(), 30);
}

// ---- recordings and captures ----

struct RecordingBed : CineBed {
    cine_fixture::StudyData data{std::filesystem::temp_directory_path() /
                                 ("pelidor-cine-" + std::to_string(::getpid()))};
    RecordingBed()
    {
        services.relations.data = &data.unit;
        services.dcmApp = &data.app;
        properties.props.ints[10201] = 45;
    }
    ~RecordingBed() { CXMsgBox::SetAnswerHook({}); }
};

TEST(CineRecording, ARangeOfFourBecomesOneCaptureOfFourFrames)
{
    RecordingBed bed;
    CVDataUnit& unit = bed.data.unit;
    CDcmObject* common = unit.GetVolumeData()->GetCommonDcmObject();
    ASSERT_NE(common, nullptr);
    CVWndCineControl& bar = bed.MakeBar(1, 30);
    Place(bed, 10, 5, 8);
    int lo = 0;
    int hi = 0;
    bar.GetRange(lo, hi);
    ASSERT_EQ(lo, 4);
    ASSERT_EQ(hi, 10) << "a frame after the range moves its end to it";
    bar.GetFrameSlider()->SetValueOfEndGrip(8, FALSE);
    bar.SetHoverIndex(7);
    bar.ProcessButton();
    EXPECT_EQ(bar.GetRecordingFlag(), 1);
    ASSERT_TRUE(PumpUntil([&] { return bar.GetRecordingFlag() == 0; }));
    const auto& frames = bed.captures.set.frames;
    ASSERT_EQ(frames.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& frame = frames[static_cast<size_t>(i)];
        EXPECT_FALSE(frame.tagged);
        EXPECT_EQ(frame.count, 4);
        EXPECT_EQ(frame.number, i);
        EXPECT_EQ(frame.flag, i == 0 ? 1 : 0);
        EXPECT_EQ(frame.rate, 45);
        EXPECT_EQ(frame.label, CString(L"2D"));
        EXPECT_FALSE(frame.hasOrientation);
        EXPECT_FALSE(frame.hasPosition);
        EXPECT_EQ(frame.info.strPhotometric, CString(L"RGB"));
        EXPECT_EQ(frame.info.nColumns, 64);
    }
    // The kept object keeps its geometry.
    CString orientation;
    EXPECT_EQ(common->GetValue(0x00200037, orientation), DCM_SUCCESS);
    EXPECT_EQ(orientation, CString(L"1")) << "the first of its six values";
    EXPECT_NE(std::find(bed.layout.commands.begin(), bed.layout.commands.end(), 8103u), bed.layout.commands.end());
    // A second start while one runs is refused.
    EXPECT_EQ(bar.GetPlayStatus(), 0);
}

TEST(CineRecording, CapturesOfTheCurrentPictureAndTheirRefusals)
{
    RecordingBed bed;
    CVWndCineControl& bar = bed.MakeBar(1, 30);
    Place(bed, 3, 1, 30);
    // Button 8 outside "MPR" is the capture of button 9.
    bar.SetHoverIndex(8);
    bar.ProcessButton();
    ASSERT_EQ(bed.captures.set.frames.size(), 1u);
    const auto& single = bed.captures.set.frames[0];
    EXPECT_TRUE(single.tagged);
    EXPECT_EQ(single.count, -1);
    EXPECT_EQ(single.number, -1);
    EXPECT_EQ(single.flag, 1);
    EXPECT_FALSE(single.hasOrientation);

    // Several cells: text 96 and nothing added.
    bed.view.SetViewLayout(2, 2, 0);
    std::vector<CString> texts;
    CXMsgBox::SetAnswerHook([&](const CString& text, int) {
        texts.push_back(text);
        return IDOK;
    });
    for (int button : {7, 9}) {
        bar.SetHoverIndex(button);
        bar.ProcessButton();
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], CVAPIMLSupport::GetString(96));
    EXPECT_FALSE(texts[0].IsEmpty());
    EXPECT_EQ(bed.captures.set.frames.size(), 1u);
    EXPECT_EQ(bar.GetRecordingFlag(), 0);
}

TEST(CineRecording, PicturesThatCannotBeConvertedAddNothing)
{
    const struct {
        CSize size;
        int bits;
    } cases[] = {{CSize(0, 0), 32}, {CSize(64, 48), 16}, {CSize(1, 1), 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.cx << "x" << c.size.cy << " " << c.bits);
        RecordingBed bed;
        bed.view.pictureSize = c.size;
        bed.view.pictureBits = c.bits;
        CVWndCineControl& bar = bed.MakeBar(1, 30);
        Place(bed, 0, 1, 30);
        bar.SetHoverIndex(9);
        bar.ProcessButton();
        const bool convertible = c.size.cx > 0 && c.bits != 16;
        EXPECT_EQ(bed.captures.set.frames.size(), convertible ? 1u : 0u);
        // A recording of such pictures ends at its first frame without a file.
        bed.captures.set.frames.clear();
        bar.SetHoverIndex(7);
        bar.ProcessButton();
        ASSERT_TRUE(PumpUntil([&] { return bar.GetRecordingFlag() == 0; }));
        if (!convertible) {
            EXPECT_TRUE(bed.captures.set.frames.empty());
        }
    }
}

// The renderer's hand-over: the view gets the picture of a step a while after the step.
class LatePictures : public view_fixture::Params {
public:
    std::shared_ptr<int> shown = std::make_shared<int>(-1);
    const CVWndCineControl* bar = nullptr;
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10002 && bar != nullptr) {
            const std::weak_ptr<int> target = shown;
            const int frame = bar->GetCurrentFrame();
            RunOnUiThreadAfter(40, [target, frame] {
                if (const std::shared_ptr<int> picture = target.lock())
                    *picture = frame;
            });
        }
        return Params::SetParam(id, value, extra);
    }
};

struct LateBed : RecordingBed {
    LatePictures late;
    LateBed()
    {
        late.unit = services.params.unit;
        services.relations.params = &late;
        view.shownFrame = late.shown;
    }
};

TEST(CineRecording, EveryRecordedFrameIsThePictureOfItsFrame)
{
    LateBed bed;
    CVWndCineControl& bar = bed.MakeBar(1, 30);
    Place(bed, 5, 3, 8);
    *bed.late.shown = bar.GetCurrentFrame();
    bed.late.bar = &bar;
    bar.SetHoverIndex(7);
    bar.ProcessButton();
    ASSERT_TRUE(PumpUntil([&] { return bar.GetRecordingFlag() == 0; }));
    const auto& frames = bed.captures.set.frames;
    ASSERT_EQ(frames.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const auto& frame = frames[static_cast<size_t>(i)];
        EXPECT_EQ(frame.number, i);
        ASSERT_FALSE(frame.pixels.empty());
        EXPECT_EQ(frame.pixels.front(), 2 + i) << "frame " << i;
        EXPECT_EQ(frame.pixels.back(), 2 + i) << "frame " << i;
    }
}

TEST(CineRecording, APictureThatNeverComesHoldsTheRecordingUpFiveSeconds)
{
    LateBed bed;
    CVWndCineControl& bar = bed.MakeBar(1, 30);
    Place(bed, 4, 5, 5);
    const auto start = std::chrono::steady_clock::now();
    bar.SetHoverIndex(7);
    bar.ProcessButton();
    ASSERT_TRUE(PumpUntil([&] { return bar.GetRecordingFlag() == 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(bed.captures.set.frames.size(), 1u);
    EXPECT_EQ(bed.captures.set.frames[0].pixels.front(), 255) << "the view had no picture: -1";
}

} // namespace cine_control_test
