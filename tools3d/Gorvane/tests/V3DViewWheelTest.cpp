// The 3D view's wheel with a bar under the view: a cine bar steps its frame and turns nothing, a
// batch bar steps the batch number of a rendering (over its scout) or of a volume of interest;
// and the zoom that a cine bar repeats for the frame it shows.
#include "View3DFixture.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VWndCineControl.h"

namespace viewwheel {

using namespace view3d;

// A batch component that counts its steps.
class CountingBatch : public CVUIBatch {
public:
    int IncreaseBatchNumber() override { return ++ups, 1; }
    int DecreaseBatchNumber() override { return ++downs, 1; }
    int ups = 0;
    int downs = 0;
};

// The unit's view with the bars it may show.
class BarView : public MotionView {
public:
    BarView() : MotionView(L"VR") {}
    ~BarView() override { DropCine(); }
    BarView(const BarView&) = delete;
    BarView& operator=(const BarView&) = delete;

    void ShowCine(CWnd* parent, int frames)
    {
        auto bar = std::make_unique<CVWndCineControl>(this, 0, frames);
        bar->Create(nullptr, L"Cine Control", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 200, 24), parent,
                    CVWndCineControl::kControlId);
        m_cineBar = std::move(bar);
        m_cineShown = 1;
    }
    void ShowCineFlagOnly() { m_cineShown = 1; }
    void DropCine()
    {
        if (m_cineBar != nullptr && ::IsWindow(m_cineBar->GetSafeHwnd()))
            m_cineBar->DestroyWindow();
        m_cineBar.reset();
    }
    void ShowBatch(CVUIBatch* batch)
    {
        m_uiBatch = batch;
        m_batchShown = batch != nullptr ? 1 : 0;
    }
    CVWndCineControl* Cine() const { return dynamic_cast<CVWndCineControl*>(GetWndCineControl()); }
    int UpdateBatchValue() override { return ++batchUpdates, 2; }
    int batchUpdates = 0;
};

class V3DViewWheelTest : public View3DTest {
protected:
    V3DViewWheelTest()
    {
        host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 200, 184), &host, 77);
        relations.window = &window;
        bars.Place(CRect(0, 0, 200, 160));
    }
    ~V3DViewWheelTest() override
    {
        bars.DropCine();
        window.DestroyWindow();
        host.DestroyWindow();
    }
    // The cine bar at frame `frame` of `frames`, the whole range playable.
    CVWndCineControl& CineAt(int frames, int frame)
    {
        bars.ShowCine(&window, frames);
        CVWndCineControl& cine = *bars.Cine();
        cine.GetFrameSlider()->SetValueOfStartGrip(1, FALSE);
        cine.GetFrameSlider()->SetValueOfEndGrip(frames, FALSE);
        // The bar starts where the parameter's frame says; stepped from there to the frame.
        for (int k = 0; k < frames && cine.GetCurrentFrame() != frame; ++k)
            cine.MoveFrameByOffset(1, 0);
        EXPECT_EQ(cine.GetCurrentFrame(), frame);
        return cine;
    }
    CWnd host;
    CVWnd window;
    BarView bars;
};

TEST_F(V3DViewWheelTest, ACineBarStepsItsFrameAndNothingTurns)
{
    struct Case {
        const char* name;
        short delta;
        int frame; // where the bar stands after the notch, from frame 4 of 10
        int step;  // the frames the bar asks the parameter to step
    };
    const Case cases[] = {
        {"a notch towards the user steps forward", -120, 5, 1},
        {"a notch away steps back", 120, 3, -1},
        {"two notches in one message step one frame", 240, 3, -1},
        {"no delta steps back", 0, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CineAt(10, 4);
        parameter.writes.clear();
        parameter.packed.clear();
        EXPECT_EQ(bars.Wheel(0, c.delta, CPoint(50, 50)), 0);
        EXPECT_EQ(bars.Cine()->GetCurrentFrame(), c.frame);
        EXPECT_TRUE(parameter.Written(10103).empty());
        ASSERT_EQ(parameter.writes.size(), 1u);
        EXPECT_EQ(parameter.writes[0].id, 10002u);
        bars.DropCine();
    }
}

TEST_F(V3DViewWheelTest, ACineBarWithoutItsWindowTakesTheWheelAndDoesNothing)
{
    bars.ShowCineFlagOnly();
    parameter.writes.clear();
    EXPECT_EQ(bars.Wheel(0, 120, CPoint(50, 50)), 0);
    EXPECT_TRUE(parameter.writes.empty());
}

TEST_F(V3DViewWheelTest, AZoomIsRepeatedForTheFrameTheCineBarShows)
{
    CineAt(10, 6);
    parameter.scale = 1.0;
    parameter.writes.clear();
    parameter.packed.clear();
    ASSERT_EQ(bars.DoZoom(CPoint(0, 30)), 2);
    const std::vector<UnitParam::Write> zooms = parameter.Written(10101);
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_NEAR(zooms[0].values.at(0), 0.9, 1e-12);
    EXPECT_NEAR(zooms[1].values.at(0), 0.9, 1e-12);
    EXPECT_EQ(CVParamIDGen::FetchParamIndex(parameter.packed.at(1)), 6);
}

TEST_F(V3DViewWheelTest, ABatchBarStepsTheNumberOfARenderingOverItsScoutOrOfAVolumeOfInterest)
{
    // A point of (20, 20) stands for the scout's middle, any other lies off the scout.
    struct Case {
        const char* name;
        int type;
        CPoint point;
        short delta;
        int ups;
        int downs;
    };
    const Case cases[] = {
        {"rendering over the scout, a notch away", 3, CPoint(20, 20), 120, 1, 0},
        {"rendering over the scout, two notches towards the user", 3, CPoint(20, 20), -240, 0, 1},
        {"rendering off the scout", 3, CPoint(100, 100), 120, 0, 0},
        {"volume of interest anywhere", 5, CPoint(100, 100), -120, 0, 1},
        {"volume of interest, half a notch", 5, CPoint(100, 100), 60, 0, 0},
        {"parallel MPR batch", 1, CPoint(20, 20), 120, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingBatch batch;
        batch.SetBatchViewType(c.type);
        batch.CalcScoutView(CRect(0, 0, 200, 160), 1);
        bars.ShowBatch(&batch);
        bars.batchUpdates = 0;
        parameter.writes.clear();
        const CRect placed = batch.GetScoutRect();
        const CPoint point = c.point == CPoint(20, 20) ? placed.CenterPoint() : c.point;
        if (c.point != CPoint(20, 20)) {
            ASSERT_FALSE(placed.PtInRect(point));
        }
        EXPECT_EQ(bars.Wheel(0, c.delta, point), 0);
        EXPECT_EQ(batch.ups, c.ups);
        EXPECT_EQ(batch.downs, c.downs);
        EXPECT_EQ(bars.batchUpdates, c.ups + c.downs);
        EXPECT_TRUE(parameter.writes.empty());
        bars.ShowBatch(nullptr);
    }
}

} // namespace viewwheel
