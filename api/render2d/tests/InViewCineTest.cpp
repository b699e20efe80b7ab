// The in-view cine bar of a cell: intervals and speed limits, loop and sweep, the buttons and
// sliders a cell's width leaves, the automatic start rules, stepping only after a rendering,
// clicks on the buttons, hiding, the pane's stop, the pane's strip in its place for a view of one
// image, and recording into the capture set.
#include "CineBarFixture.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VWndSlider4Cine.h"
#include "api/video/VCineTimer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace inview_cine_test {

using cine_fixture::CineBed;
using cine_fixture::Pump;
using cine_fixture::PumpUntil;

TEST(InViewCine, IntervalsKeepTheSpeedInsideTheSlider)
{
    // The interval is 1000 / (index + 1) with the fraction cut: index 2 gives 333 ms and index 59
    // gives 16. The index is first held between 0 and top - 1, and a top of 0 still yields index
    // 0, so the division never meets a zero.
    const struct {
        int index;
        int top;
        int interval;
        int clamped;
    } cases[] = {
        {2, 45, 333, 2}, {0, 45, 1000, 0}, {44, 45, 22, 44}, {-1, 45, 1000, 0}, {-6, 45, 1000, 0},
        {45, 45, 22, 44}, {998, 45, 22, 44}, {59, 60, 16, 59}, {5, 0, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " of " << c.top);
        EXPECT_EQ(CVUICineControl::IntervalOf(c.index, c.top), c.interval);
        EXPECT_EQ(CVUICineControl::ClampSpeedIndex(c.index, c.top), c.clamped);
    }
    // Grip positions count from 0 and the label from 1: 19.4 plus 1, rounded, reads 20fps.
    SGripInfo grip{0, 19.4};
    EXPECT_EQ(CVUICineControl::MakeTickTextForSpeed(grip), CString(L"20fps"));
}

TEST(InViewCine, LoopAndSweepSteps)
{
    // Modes 0 and 2 wrap from frame 9 to 0, and a step of -1 from frame 0 wraps to 9. Mode 1 turns
    // round at the ends: the step at frame 9 stays there and sets the flag, the next goes to 8,
    // and at frame 0 the flag is cleared again, so each end frame lasts two steps. With one frame
    // or none the result is 0.
    const struct {
        int mode;
        int frame;
        int offset;
        int count;
        int bouncing;
        int next;
        int bouncingAfter;
    } cases[] = {
        {0, 0, -1, 10, 0, 9, 0},  {0, 9, 1, 10, 0, 0, 0},   {0, 3, 2, 10, 0, 5, 0},   {2, 9, 1, 10, 0, 0, 0},
        {1, 9, 1, 10, 0, 9, 1},   {1, 9, 1, 10, 1, 8, 1},   {1, 0, 1, 10, 1, 0, 0},   {1, 4, 1, 10, 0, 5, 0},
        {0, 0, 1, 1, 0, 0, 0},    {1, 0, 1, 1, 0, 0, 1},    {0, 0, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frame " << c.frame << " offset " << c.offset);
        // The step reads and changes this flag by reference, so each case works on a copy of its
        // own.
        int bouncing = c.bouncing;
        EXPECT_EQ(CVUICineControl::NextFrame(c.mode, c.frame, c.offset, c.count, bouncing), c.next);
        EXPECT_EQ(bouncing, c.bouncingAfter);
    }
}

TEST(InViewCine, ButtonsByWidth)
{
    // Buttons drop out in pairs from the outer ends as the cell narrows: 1 to 6 remain at 130 and
    // 2 to 5 at 100. Buttons 3 and 4 stay even at a width of 10, and all eight are still offered
    // at 150 although they take 160.
    const struct {
        int width;
        CSize range;
    } cases[] = {{70, {3, 4}}, {100, {2, 5}}, {130, {1, 6}}, {150, {0, 7}}, {170, {0, 7}}, {10, {3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(CVUICineControl::ActiveRange(c.width, 100, c.width - 8 * 20, 20), c.range);
    }
    EXPECT_EQ(CVUICineControl::ActiveRange(0, 80, -160, 20), CSize(0, 80));
    // The row of eight is centred and sits 4 pixels below the top. The middle is at x = 250, so
    // with a width of 20 button 0 starts at 250 - 80 = 170, and with a width of 32 button 7 starts
    // at 250 - 128 + 7 x 32 = 346.
    EXPECT_EQ(CVUICineControl::ButtonRect(CRect(100, 50, 400, 300), 0, 20, 20), CRect(170, 54, 190, 74));
    EXPECT_EQ(CVUICineControl::ButtonRect(CRect(100, 50, 400, 300), 7, 32, 32), CRect(346, 54, 378, 86));
}

// An OPTION node with a Screen element of that AutoCine value ("-" for no attribute).
IXMLDOMNodePtr OptionNode(LPCWSTR autoCine)
{
    IXMLDOMNodePtr option = CreateXMLDocument(L"OPTION", FALSE);
    IXMLDOMNodePtr screen = AppendChildElement(option, L"Screen", CString(), 0);
    if (CString(autoCine) != L"-")
        SetAttribute(screen, L"AutoCine", autoCine);
    return option;
}

IXMLDOMNodePtr ModalityNode(LPCWSTR hanging, LPCWSTR autoPlay)
{
    // A dash leaves the attribute out, while an empty string writes it empty, so the rules can be
    // tested for both. The CString makes the comparison one of text; two plain pointers would be
    // compared by address.
    IXMLDOMNodePtr node = CreateXMLDocument(L"Modality_sequence", FALSE);
    if (CString(hanging) != L"-")
        SetAttribute(node, L"Use_Hangingprotocol", hanging);
    if (CString(autoPlay) != L"-")
        SetAttribute(node, L"Auto_play", autoPlay);
    return node;
}

TEST(InViewCine, AutoStartRules)
{
    // A missing node, a missing Screen element and a missing attribute all count as on. Of the
    // values tried, only 0 turns the automatic start off.
    EXPECT_TRUE(CVUICineControl::AutoCineOf(IXMLDOMNodePtr()));
    EXPECT_TRUE(CVUICineControl::AutoCineOf(CreateXMLDocument(L"OPTION", FALSE)));
    EXPECT_TRUE(CVUICineControl::AutoCineOf(OptionNode(L"-")));
    EXPECT_TRUE(CVUICineControl::AutoCineOf(OptionNode(L"1")));
    EXPECT_FALSE(CVUICineControl::AutoCineOf(OptionNode(L"0")));
    // Without a node the option decides. With a node, Use_Hangingprotocol at 1 also leaves it to
    // the option and Auto_play is ignored; otherwise Auto_play at 1 starts and a missing, empty or
    // 0 value does not, whatever the option says.
    const struct {
        bool node;
        LPCWSTR hanging;
        LPCWSTR autoPlay;
        int option;
        bool starts;
    } cases[] = {
        {false, L"-", L"-", 1, true}, {false, L"-", L"-", 0, false}, {true, L"1", L"0", 1, true},
        {true, L"1", L"1", 0, false}, {true, L"0", L"1", 0, true},   {true, L"", L"1", 0, true},
        {true, L"-", L"-", 1, false}, {true, L"0", L"", 1, false},   {true, L"0", L"0", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.node << " " << CStringA(c.hanging).GetString() << " "
                                        << CStringA(c.autoPlay).GetString() << " " << c.option);
        EXPECT_EQ(CVUICineControl::AutoPlayOf(c.node ? ModalityNode(c.hanging, c.autoPlay) : IXMLDOMNodePtr(),
                                              c.option),
                  c.starts);
    }
}

// A cine bar whose configuration nodes the test gives.
class Cine : public CVUICineControl {
public:
    // An xpath that is not in the map answers a null node, as if nothing were configured. Together
    // with the option of 1 this makes a bar start playing unless a test says otherwise.
    std::map<CString, IXMLDOMNodePtr> nodes;
    int option = 1;

protected:
    IXMLDOMNodePtr SettingNode(const CString& xpath) override
    {
        const auto it = nodes.find(xpath);
        return it == nodes.end() ? IXMLDOMNodePtr() : it->second;
    }
    int AutoCineOption() override { return option; }
};

// A view that hands out one rendered picture of a fixed grey ramp.
class DibView : public view_fixture::PlainView {
public:
    CVDib dib{CSize(64, 48), 8};
    DibView()
    {
        // Rows are addressed through Bpl because a bitmap row may be padded. The largest value is
        // 63 + 94 = 157, so nothing wraps in a byte, and the first byte of row y is 2 x y, which
        // later tells which row a recording began with.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                dib.GetBMPImage()[y * dib.Bpl() + x] = static_cast<unsigned char>(x + 2 * y);
    }
    // The picture is a member of the view, so the pointer is only lent.
    CVDib* GetDib(int) override { return &dib; }
};

// A bar on a view of the bed's window, its image of frames frames (a second image of one).
struct Bar {
    // The bed and the view are held by reference and have to outlive the bar, which is why the
    // tests declare them first.
    CineBed& bed;
    view_fixture::PlainView& view;
    Cine* cine = new Cine();

    Bar(CineBed& b, view_fixture::PlainView& v, int frames, int width = 640) : bed(b), view(v)
    {
        // Two components stand for two images: image 0 has the given number of frames and image 1
        // has one. The view gets its position before the bar is added, so the bar meets the final
        // width.
        auto& params = bed.services.params;
        params.AddComponent(new view_fixture::Params());
        params.AddComponent(new view_fixture::Params());
        params.values[{10350, -1}] = 1;
        params.values[{10407, 0}] = frames;
        params.values[{10407, 1}] = 1;
        CRect area(0, 0, width, 300);
        view.SetPosition(&area, 0);
        view.AddComponent(cine);
    }
    // The frame the bar wrote last, -1 for none.
    int Written()
    {
        // The writes are searched from the end for parameter 31061. The list holds only the number
        // and index of a write, so the value itself comes from the current parameters.
        auto& writes = bed.services.params.writes;
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->first == 31061)
                return static_cast<int>(bed.services.params.Value(31061, it->second));
        return -1;
    }
    // A click of the left button in the middle of button i.
    void Click(int i)
    {
        // A full click is a move without a button, then press and release at the same point. The
        // rectangle exists for an inactive button too, so a test can click where nothing should
        // answer.
        const CPoint middle = cine->GetButtonRect(i).CenterPoint();
        POINT at{middle.x, middle.y};
        cine->Dragging(0, &at);
        cine->StartDragging(MK_LBUTTON, &at);
        cine->EndDragging(MK_LBUTTON, &at);
    }
    // Follows a written frame as the view does: the parameter's frame, then a rendering.
    void Render()
    {
        // Before the first write Written gives -1, which becomes frame 0 here. The notice tells
        // the bar of the frame, and SetDibInfo reports the picture as rendered, which frees the
        // bar for its next step; without it the following ticks would write nothing.
        bed.services.params.values[{10406, 0}] = std::max(Written(), 0);
        cine->Update(nullptr, CVParamIDGen::GenID(L"2D", 0, 31061, 0));
        cine->SetDibInfo();
    }
};

TEST(InViewCine, ShownForAMultiFrameImageWithSlidersByWidthAndPlaysOnItsOwn)
{
    // Sliders need room beside the buttons: half the width less four buttons must hold a slider of
    // 100 pixels times the ratio. A width of 400 leaves 200 - 80 = 120 and has them, 300 leaves 70
    // and has not. At ratio 160 a width of 500 leaves 250 - 128 = 122, short of 160, while 900
    // leaves 322.
    const struct {
        int width;
        int frames;
        int ratio;
        bool shown;
        bool sliders;
        int button;
    } cases[] = {
        {640, 30, 100, true, true, 20},  {400, 30, 100, true, true, 20}, {300, 30, 100, true, false, 20},
        {640, 1, 100, false, false, 20}, {640, 0, 100, false, false, 20}, {500, 30, 160, true, false, 32},
        {900, 30, 160, true, true, 32},  {10, 30, 100, true, false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.frames << " frames, ratio " << c.ratio);
        CineBed bed(c.ratio, std::max(c.width, 100));
        view_fixture::PlainView view;
        Bar bar(bed, view, c.frames, c.width);
        bar.cine->ResetCine();
        EXPECT_EQ(bar.cine->IsShown() != 0, c.shown);
        EXPECT_EQ(bar.cine->GetFrameSlider() != nullptr, c.sliders);
        EXPECT_EQ(bar.cine->GetSpeedSlider() != nullptr, c.sliders);
        // A hidden bar has no timer or sliders to look at below.
        if (!c.shown)
            continue;
        EXPECT_EQ(bar.cine->GetButtonWidth(), c.button);
        ASSERT_NE(bar.cine->GetTimer(), nullptr);
        EXPECT_EQ(bar.cine->GetTimer()->GetDlgCtrlID(), static_cast<int>(CVUICineControl::kTimerId));
        EXPECT_EQ(bar.cine->IsPlaying(), 1) << "no configuration: playback starts";
        if (c.sliders) {
            CRect frame;
            bar.cine->GetFrameSlider()->GetWindowRect(&frame);
            // The window rectangle comes in screen coordinates, while the expected place is
            // relative to the bed's window.
            bed.window.ScreenToClient(&frame);
            const int side = c.ratio * 100 / 100;
            EXPECT_EQ(frame, CRect(c.width / 2 + 4 * c.button, 4, c.width / 2 + 4 * c.button + side, 4 + c.button));
            EXPECT_EQ(bar.cine->GetFrameSlider()->GetDlgCtrlID(), static_cast<int>(CVUICineControl::kFrameSliderId));
            EXPECT_EQ(bar.cine->GetSpeedSlider()->GetDlgCtrlID(), static_cast<int>(CVUICineControl::kSpeedSliderId));
            // The speed slider ends at the last index, 44 of 45 speeds counted from 0. The frame
            // slider ends at the number of frames, because its positions count from 1.
            EXPECT_EQ(bar.cine->GetSpeedSlider()->GetSlider()->GetRangeMax(), 44.0);
            EXPECT_EQ(bar.cine->GetFrameSlider()->GetSlider()->GetRangeMax(), 30.0);
        }
        // With neither a frame rate nor a speed setting the index is 19, that is 20 frames a
        // second or 1000 / 20 = 50 ms.
        EXPECT_EQ(bar.cine->GetSpeedIndex(), 19);
        EXPECT_EQ(bar.cine->GetTimerInterval(), 50);
        // Cine off hides the bar.
        bar.cine->Update(nullptr, CVParamIDGen::GenID(L"2D", 0, 10351, -1));
        EXPECT_EQ(bar.cine->IsShown(), 0);
        EXPECT_EQ(bar.cine->GetTimer(), nullptr);
        EXPECT_EQ(bar.cine->GetFrameSlider(), nullptr);
    }
}

TEST(InViewCine, SpeedsFromTheRateOrTheSettingStayInsideTheSlider)
{
    // A positive rate wins and gives index rate - 1; the slider's top is twice the rate but at
    // least 45, so 30 gives 60 and 10 gives 45. A rate of 0 or less falls back on the setting,
    // also less one, held inside the slider: 999 becomes 44 and -5 becomes 0. With neither, the
    // index is 19.
    const struct {
        int rate;
        int speed;  // cine_speed, 0 for none
        int top;
        int index;
    } cases[] = {
        {30, 0, 60, 29}, {10, 0, 45, 9}, {0, 0, 45, 19}, {0, 1, 45, 0}, {0, -5, 45, 0},
        {0, 999, 45, 44}, {1000, 0, 2000, 999}, {-3, 45, 45, 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " speed " << c.speed);
        CineBed bed;
        if (c.speed != 0)
            bed.properties.props.ints[10201] = c.speed;
        view_fixture::PlainView view;
        Bar bar(bed, view, 30);
        // The rate has to be in place before ResetCine, which derives the top, the index and the
        // interval from it.
        bed.services.params.values[{31106, 0}] = c.rate;
        bar.cine->ResetCine();
        EXPECT_EQ(bar.cine->GetMaximumSpeed(), c.top);
        EXPECT_EQ(bar.cine->GetSpeedIndex(), c.index);
        EXPECT_EQ(bar.cine->GetTimerInterval(), 1000 / (c.index + 1));
        EXPECT_EQ(bar.cine->GetFrameSpeed(), c.index + 1);
    }
}

TEST(InViewCine, TheConfigurationDecidesTheStart)
{
    // AutoCine at 1 starts the play even against an Auto_play of 0 and an option of 0. At 0 the
    // modality's rule decides if there is one, and the option if there is none.
    const struct {
        LPCWSTR autoCine;
        bool modalityNode;
        LPCWSTR autoPlay;
        int option;
        bool playing;
    } cases[] = {
        {L"0", false, L"-", 1, true}, {L"0", false, L"-", 0, false}, {L"0", true, L"1", 0, true},
        {L"0", true, L"0", 1, false}, {L"1", true, L"0", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.autoCine).GetString() << " " << c.modalityNode << " "
                                        << c.option);
        CineBed bed;
        // The process number in the folder's name keeps test processes that run at the same time
        // out of each other's files.
        cine_fixture::StudyData data{std::filesystem::temp_directory_path() /
                                     ("pelidor-inview-" + std::to_string(::getpid()))};
        bed.services.relations.data = &data.unit;
        view_fixture::PlainView view;
        Bar bar(bed, view, 30);
        // The option and the nodes must be set before ResetCine, where the start is decided. The
        // keys have to match the xpaths the bar asks for exactly; another spelling would give it a
        // null node and the defaults.
        bar.cine->option = c.option;
        bar.cine->nodes[L"//viewer_config/OPTION"] = OptionNode(c.autoCine);
        if (c.modalityNode) {
            IXMLDOMNodePtr layout = CreateXMLDocument(L"Default_Layout", FALSE);
            IXMLDOMNodePtr rule = AppendChildElement(layout, L"Modality_sequence", CString(), 0);
            SetAttribute(rule, L"Name", L"CT");
            SetAttribute(rule, L"Use_Hangingprotocol", L"0");
            SetAttribute(rule, L"Auto_play", c.autoPlay);
            bar.cine->nodes[L"//General/Layout_Setting/Default_Layout"] = layout;
        }
        bar.cine->ResetCine();
        EXPECT_EQ(bar.cine->IsShown(), 1);
        EXPECT_EQ(bar.cine->IsPlaying() != 0, c.playing);
    }
}

TEST(InViewCine, StepsOnlyAfterARenderingAndTheButtonsActUnderAClick)
{
    CineBed bed;
    view_fixture::PlainView view;
    Bar bar(bed, view, 10);
    bar.cine->ResetCine();
    ASSERT_EQ(bar.cine->IsShown(), 1);
    // No rendering yet: a tick steps nothing.
    EXPECT_EQ(bar.cine->ProcessTimerAction(CVUICineControl::kTimerId), 2);
    EXPECT_EQ(bar.Written(), -1);
    // This reports the first picture as rendered. The next tick may then write frame 1, and the
    // one after it is held back until Render.
    bar.cine->SetDibInfo();
    bar.cine->ProcessTimerAction(CVUICineControl::kTimerId);
    EXPECT_EQ(bar.Written(), 1);
    bar.cine->ProcessTimerAction(CVUICineControl::kTimerId);
    EXPECT_EQ(bar.Written(), 1) << "the step waits for its rendering";
    bar.Render();
    // Each row starts from the frame the row before left, so the order matters. Previous at frame
    // 0 wraps to 9, and the play buttons change only the playing state, not the frame.
    const struct {
        int button;
        int frame;
        int playing;
    } clicks[] = {
        {CVUICineControl::kStop, 1, 0},  {CVUICineControl::kNext, 2, 0},    {CVUICineControl::kLast, 9, 0},
        {CVUICineControl::kFirst, 0, 0}, {CVUICineControl::kPrevious, 9, 0}, {CVUICineControl::kForward, 9, 1},
        {CVUICineControl::kStop, 9, 0},  {CVUICineControl::kBackward, 9, 1},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.button);
        bar.Click(c.button);
        // The click only writes a frame. Rendering it makes it the current one and lets the next
        // click step again.
        bar.Render();
        EXPECT_EQ(bar.cine->GetCurrentFrame(), c.frame);
        EXPECT_EQ(bar.cine->IsPlaying(), c.playing);
    }
    EXPECT_EQ(bar.cine->GetDirection(), -1);
    // Backward left the direction at -1, so one tick from frame 9 leads to 8.
    bar.cine->ProcessTimerAction(CVUICineControl::kTimerId);
    bar.Render();
    EXPECT_EQ(bar.cine->GetCurrentFrame(), 8);
    // The frame slider goes to its position; a click into the image stops the cine.
    bar.cine->ProcessSliderAction(bar.cine->GetFrameSlider()->GetSafeHwnd(), 4);
    bar.Render();
    EXPECT_EQ(bar.cine->GetCurrentFrame(), 3);
    // The point lies far below the button row, which ends at y = 24. The press answers 0, as not
    // taken by the bar, yet it still stops the play.
    POINT inside{320, 200};
    EXPECT_EQ(bar.cine->StartDragging(MK_LBUTTON, &inside), 0);
    EXPECT_EQ(bar.cine->IsPlaying(), 0);
    // The speed slider plays at its speed.
    bar.cine->GetSpeedSlider()->GetSlider()->SetValueOfSelGrip(0, 9, TRUE);
    bar.cine->ProcessSliderAction(bar.cine->GetSpeedSlider()->GetSafeHwnd(), 9);
    EXPECT_EQ(bar.cine->IsPlaying(), 1);
    EXPECT_EQ(bar.cine->GetSpeedIndex(), 9);
    // The pane's stop stops the cells' bars.
    EXPECT_EQ(view.StopCellCines(), 1);
    EXPECT_EQ(bar.cine->IsPlaying(), 0);
    // The timer itself has to be stopped as well; clearing the playing state alone would leave it
    // ticking.
    EXPECT_EQ(bar.cine->GetTimer()->IsRunning(CVUICineControl::kTimerId), 0);
}

TEST(InViewCine, NarrowCellsOfferTheMiddleButtonsOnly)
{
    CineBed bed;
    view_fixture::PlainView view;
    Bar bar(bed, view, 10, 70);
    bar.cine->ResetCine();
    ASSERT_EQ(bar.cine->IsShown(), 1);
    EXPECT_EQ(bar.cine->ActiveBtn(), CSize(3, 4));
    EXPECT_EQ(bar.cine->IsActiveBtn(5), 0);
    // A rendering is reported first, so that the missing write below is due to the inactive button
    // and not to a step still waiting for its picture.
    bar.cine->SetDibInfo();
    bar.Click(CVUICineControl::kStop);
    bar.Click(CVUICineControl::kNext);
    EXPECT_EQ(bar.Written(), -1) << "an inactive button does nothing";
    bar.Click(CVUICineControl::kForward);
    EXPECT_EQ(bar.cine->IsPlaying(), 1);
}

TEST(InViewCine, ANewImageOrSeveralNoticesStopAndTheImageLeavingHidesTheBar)
{
    CineBed bed;
    view_fixture::PlainView view;
    Bar bar(bed, view, 10);
    bar.cine->ResetCine();
    ASSERT_EQ(bar.cine->IsPlaying(), 1);
    bar.cine->Update(nullptr, CVParamIDGen::GenID(L"2D", 0, 10420, -1));
    EXPECT_EQ(bar.cine->IsPlaying(), 0);
    // Paged on to the one-frame image: the bar goes.
    bed.services.params.values[{10419, -1}] = 1;
    // Image 1 has a single frame, and the bar shows only for several.
    bar.cine->Update(nullptr, CVParamIDGen::GenID(L"2D", 0, 10002, 1));
    EXPECT_EQ(bar.cine->IsShown(), 0);
    // Past the images: nothing shown, nothing crashes.
    bed.services.params.values[{10419, -1}] = 5;
    // Index 5 lies beyond the two images of the bed. The bar must cope with an image that does not
    // exist, and a tick or Enable(0) afterwards must find it still hidden.
    bar.cine->Update(nullptr, CVParamIDGen::GenID(L"2D", 0, 10350, -1));
    EXPECT_EQ(bar.cine->IsShown(), 0);
    EXPECT_EQ(bar.cine->ProcessTimerAction(CVUICineControl::kTimerId), 2);
    bar.cine->Enable(0);
    EXPECT_EQ(bar.cine->IsShown(), 0);
}

TEST(InViewCine, NoRecordingWithoutACaptureSet)
{
    CineBed bed;
    view_fixture::PlainView view;
    Bar bar(bed, view, 10);
    bar.cine->ResetCine();
    // Unlike RecordBed, this bed is given no study data and no application here. The refusal must
    // come before anything changes: no wait begins, the play is not stopped and no command goes to
    // the layout.
    EXPECT_EQ(bar.cine->StartCineRecord(), 0);
    EXPECT_EQ(bar.cine->IsRecordPending(), 0);
    EXPECT_EQ(bar.cine->IsPlaying(), 1) << "the play goes on as it was";
    EXPECT_TRUE(bed.layout.commands.empty());
}

struct RecordBed : CineBed {
    cine_fixture::StudyData data{std::filesystem::temp_directory_path() /
                                 ("pelidor-inview-record-" + std::to_string(::getpid()))};
    // Connects the study data and the application that a recording needs. This has to happen
    // before StartCineRecord is called.
    RecordBed()
    {
        services.relations.data = &data.unit;
        services.dcmApp = &data.app;
    }
};

TEST(InViewCine, ARecordingWaitsOnATimerAndAddsEveryFrameOnce)
{
    RecordBed bed;
    DibView view;
    Bar bar(bed, view, 4);
    bar.cine->ResetCine();
    bar.cine->SetDibInfo();
    // One step first, so that the bar stands on frame 1 and a recording from the first frame
    // really has to go back.
    bar.cine->ProcessTimerAction(CVUICineControl::kTimerId);
    bar.Render();
    bar.Click(CVUICineControl::kRecord);
    EXPECT_EQ(bar.cine->IsRecordPending(), 1);
    EXPECT_EQ(bar.cine->IsRecording(), 0);
    EXPECT_EQ(bar.cine->IsPlaying(), 0);
    // A stop during the wait cancels the recording.
    bar.cine->StopCine();
    EXPECT_EQ(bar.cine->IsRecordPending(), 0);
    EXPECT_EQ(bar.cine->GetTimer()->IsRunning(CVUICineControl::kRecordWaitId), 0);
    // Started again, the wait ends on its timer and the frames are recorded from the first.
    ASSERT_EQ(bar.cine->StartCineRecord(), 2);
    EXPECT_EQ(bar.cine->StartCineRecord(), 0) << "one at a time";
    // Pumping messages lets the wait timer fire. The rendering inside the condition answers each
    // frame the bar writes; without it the bar would wait for a picture that never comes.
    ASSERT_TRUE(PumpUntil([&] {
        bar.Render();
        return bar.cine->IsRecording() != 0;
    }));
    bar.cine->StopCine();
    EXPECT_EQ(bar.cine->IsRecording(), 0);
    // The recording just broken off may have added frames; clearing them leaves only those of the
    // complete run to be counted.
    bed.captures.set.frames.clear();
    ASSERT_EQ(bar.cine->StartCineRecord(), 2);
    ASSERT_TRUE(PumpUntil([&] {
        bar.Render();
        return bar.cine->IsRecording() != 0;
    }));
    // No stop is called this time: the recording ends by itself after the last frame.
    ASSERT_TRUE(PumpUntil([&] {
        bar.Render();
        return bar.cine->IsRecording() == 0;
    }));
    const auto& frames = bed.captures.set.frames;
    ASSERT_EQ(frames.size(), 4u);
    // The frames arrive in order and without repeats, each carrying the total of 4, and only the
    // first has the flag set. The rate of 20 is the default speed index 19 plus one.
    for (int i = 0; i < 4; ++i) {
        const auto& frame = frames[static_cast<size_t>(i)];
        EXPECT_EQ(frame.number, i);
        EXPECT_EQ(frame.count, 4);
        EXPECT_EQ(frame.flag, i == 0 ? 1 : 0);
        EXPECT_EQ(frame.rate, 20);
        EXPECT_EQ(frame.info.strPhotometric, CString(L"MONOCHROME2"));
        EXPECT_EQ(frame.info.nColumns, 64);
        EXPECT_EQ(frame.info.nRows, 48);
        // Rows from the top: the bitmap's last row first.
        EXPECT_EQ(frame.pixels[0], static_cast<unsigned char>(2 * 47));
        EXPECT_EQ(frame.pixels[5], static_cast<unsigned char>(5 + 2 * 47));
    }
    ASSERT_FALSE(bed.layout.commands.empty());
    EXPECT_EQ(bed.layout.commands.back(), 8103u);
    EXPECT_EQ(bed.layout.kinds.back(), 1);
}

} // namespace inview_cine_test

namespace inview_cine_test {

TEST(InViewCine, AViewOfOneImageLeavesItsFramesToThePanesStripACellKeepsItsBar)
{
    const struct {
        bool cell;
        bool shownWithStrip;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell ? "a cell of the pane's view" : "the pane's view itself");
        CineBed bed;
        // In the first case the bar sits on the pane's own view, in the second on a view placed
        // inside it. Only the first shares its frames with the strip, so only there does the bar
        // give way.
        view_fixture::PlainView* holder = &bed.view;
        if (c.cell) {
            holder = new view_fixture::PlainView(0);
            bed.view.AddComponent(holder);
        }
        Bar bar(bed, *holder, 30);
        bar.cine->ResetCine();
        // Without a strip both bars show, so a bar hidden later is hidden because of the strip.
        ASSERT_EQ(bar.cine->IsShown(), 1);
        // The strip placed resizes the view, which sets its bar again.
        bed.view.PrepareCineControl(1, 1);
        ASSERT_EQ(bed.view.IsShowCineControl(), 1);
        bar.cine->ResetCine();
        EXPECT_EQ(bar.cine->IsShown() != 0, c.shownWithStrip);
        bed.view.PrepareCineControl(0, 0);
        bar.cine->ResetCine();
        EXPECT_EQ(bar.cine->IsShown(), 1) << "the strip gone, the bar is back";
    }
}

TEST(InViewCine, ALoneBarWithoutViewOrServicesDoesNothing)
{
    // The bar is never added to a view, so each call has to return before it touches a view,
    // service, timer or slider, and the null arguments must not be followed.
    CVUICineControl cine;
    EXPECT_EQ(cine.ResetCine(), 0);
    EXPECT_EQ(cine.StartCine(), 0);
    EXPECT_EQ(cine.StartCineRecord(), 0);
    EXPECT_EQ(cine.ProcessTimerAction(CVUICineControl::kTimerId), 2);
    EXPECT_EQ(cine.ProcessTimerAction(CVUICineControl::kRecordWaitId), 2);
    EXPECT_EQ(cine.ProcessSliderAction(nullptr, 3), 0);
    EXPECT_EQ(cine.Update(nullptr, CVParamIDGen::GenID(L"2D", 0, 10350, -1)), 0);
    EXPECT_EQ(cine.HitTest(nullptr), 0);
    EXPECT_EQ(cine.Draw(nullptr), 0);
    cine.SetDibInfo();
    EXPECT_EQ(cine.MoveFrameByOffset(1), 0);
    // This is the interval of speed index 2, 1000 / 3, which the bar holds until ResetCine can
    // work out another.
    EXPECT_EQ(cine.GetTimerInterval(), 333);
    EXPECT_EQ(cine.IsShown(), 0);
    EXPECT_EQ(cine.EraseCine(), 2);
}

} // namespace inview_cine_test
