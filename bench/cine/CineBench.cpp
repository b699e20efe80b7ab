// Cine playback of a 512 x 512 multi-frame image in a 1 x 1 view (offscreen): the cell's cine bar
// with its speed slider at the right end, its timer stepping the frame no faster than the cell
// renders. One iteration is one frame shown: the bar's step, the renderer's bitmap of the new
// frame in the view and its display marked (the set's 10414). The frames are decoded in the
// instance's pixel store, as the loader leaves a loaded series. Beside it, in the same run,
// DCMTK's DicomImage windows each frame to 8 bits at the cell's bitmap size, once on ticks of the
// same interval (the same top speed) and once as fast as it can. Prints the frames a second of
// each, the time from a step to its frame on the screen (the headroom below the tick) and the
// frame rate's ratio to DCMTK's on the same ticks.
#include "common/DecodedPaneHost.h"
#include "common/RampFrames.h"
#include "common/RatioReporter.h"
#include "common/SmokePass.h"
#include "Ostrel/LData.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLoader.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DRenderer.h"
#include "api/framework/VDib.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndSlider4Cine.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "base/VirtualMemory.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cinebench {

constexpr int kSide = 512;
constexpr int kCentre = 40;
constexpr int kWidth = 400;

int FrameCount()
{
    return benchkit::SmokeOr(4, 60);
}

// Counts the renderings the view has shown (the renderer marks each one on the set).
class CountingSet : public CV2DParamSet {
public:
    CountingSet() : CV2DParamSet(0) {}
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10414)
            ++shown;
        return CV2DParamSet::SetParam(id, value, extra);
    }
    // Written and read on the user-interface thread only: the renderer posts its marks there.
    long shown = 0;
};

// The pane: a window, a 1 x 1 view of one multi-frame image with cine on, its set and renderer.
struct CinePane {
    CinePane()
    {
        MakeUiThread();
        decodedpane::Install(relations);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kSide, nullptr,
                        nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, kSide, kSide), &parent, 77);
        window.SetPositionInfo(CRect(0, 0, kSide, kSide), CRect(0, 0, kSide, kSide));
        relations.paneWindow = &window;
        CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(0) : nullptr;
        CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(0) : nullptr;
        if (CLImage* store = instance != nullptr ? instance->GetImageData() : nullptr) {
            for (int f = 0; f < std::min(store->GetFrameDataCount(), FrameCount()); ++f)
                decodedpane::StoreDecodedFrame(store, f, rampframes::RampSamples(kSide, f), kSide);
            instance->ReleaseImageData();
        }
        relations.SetParamSet(1, &set, 0);
        relations.view = &view;
        relations.engine = &renderer;
        relations.data = &data;
        set.Reset(-1);
        view.SetViewLayout(1, 1, 0);
        CRect area(0, 0, kSide, kSide);
        view.SetViewRectAndCellSize(area.left, area.top, area.right, area.bottom);
        renderer.Start();
        set.Attach(&view);
        set.Attach(&renderer);
        set.Reset(0);
        set.NotifyVisiblePage();
        ready = WaitShown(1) && StartAtTopSpeed();
    }
    ~CinePane()
    {
        // The bar's timer and sliders go before the window they live in.
        if (CVUICineControl* cine = view.State().GetCineControl())
            cine->EraseCine();
        set.Detach(&renderer);
        set.Detach(&view);
        renderer.Stop();
        window.DestroyWindow();
        parent.DestroyWindow();
        decodedpane::Uninstall();
    }
    CinePane(const CinePane&) = delete;
    CinePane& operator=(const CinePane&) = delete;

    void Pump()
    {
        RunQueuedUiWork();
        AfxPumpPendingMessages();
    }
    // False when the view did not show that many more renderings within 5 s.
    bool WaitShown(long more)
    {
        const long until = set.shown + more;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (set.shown < until) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Pump();
            std::this_thread::yield();
        }
        return true;
    }
    // Frame mode, then cine on, as the pane's frame-mode and cine buttons set them (each cell holds
    // one image and plays its frames); the speed slider's grip to its right end, as the user
    // drags it there.
    bool StartAtTopSpeed()
    {
        int on = 1;
        int reload = 1;
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10404, -1), &on, &reload);
        Pump();
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10350, -1), &on, nullptr);
        Pump();
        CVUICineControl* cine = view.State().GetCineControl();
        CVWndSlider4Cine* speed = cine != nullptr ? cine->GetSpeedSlider() : nullptr;
        CEXMultiSliderCtrl* slider = speed != nullptr ? speed->GetSlider() : nullptr;
        if (slider == nullptr || cine->GetFrameCount() <= 1)
            return false;
        const int top = cine->GetMaximumSpeed() - 1;
        slider->SetValueOfSelGrip(0, top, TRUE);
        cine->ProcessSliderAction(speed->GetSafeHwnd(), top);
        interval = cine->GetTimerInterval();
        return cine->IsPlaying() != 0 && cine->GetFrameSpeed() == top + 1;
    }
    int Frame() { return view.State().GetCineControl()->GetCurrentFrame(); }
    // One frame shown: the bar stepped to the next frame and the view showed its rendering.
    // Adds the time from the step to the shown rendering to rendering.
    bool NextFrameShown(std::chrono::duration<double, std::milli>& rendering)
    {
        const int from = Frame();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Frame() == from) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Pump();
            std::this_thread::yield();
        }
        const auto stepped = std::chrono::steady_clock::now();
        if (!WaitShown(1))
            return false;
        rendering += std::chrono::steady_clock::now() - stepped;
        return true;
    }
    CSize Bitmap()
    {
        const CVDib* dib = view.Geometry().GetDib(0);
        return dib != nullptr ? dib->GetDimensions() : CSize(0, 0);
    }

    plimsortest::Host host;
    decodedpane::Relations relations;
    std::unique_ptr<plimsortest::Study> study =
        plimsortest::MakeStudy(1, L"XA", nullptr, L"1|512|512|1|16|16|2|0|1|1\\1", FrameCount());
    CVDataUnit data{study.get(), CString(L"7.1"), CString(), 1, 1, -1};
    CountingSet set;
    CV2DView view{0};
    CV2DRenderer renderer{0};
    CWnd parent;
    CVWnd window;
    int interval = 0;
    bool ready = false;
};

// Made on first use, ended before the program's own statics go.
std::unique_ptr<CinePane>& CinePaneSlot()
{
    static std::unique_ptr<CinePane> pane;
    return pane;
}

CinePane& TheCinePane()
{
    if (!CinePaneSlot())
        CinePaneSlot() = std::make_unique<CinePane>();
    return *CinePaneSlot();
}

// The cell's bitmap size and the bar's top-speed interval, which the peer matches.
struct CellAndTick {
    CSize cell{0, 0};
    int interval = 0;
    // Ours: the time from a step to its frame on the screen, 0 when not measured.
    double stepToShown = 0.0;
};

CellAndTick& MatchedSlot()
{
    static CellAndTick matched;
    return matched;
}

void BM_CineTopSpeed_Plimsor(benchmark::State& state)
{
    CinePane& pane = TheCinePane();
    if (!pane.ready) {
        state.SkipWithError("the cine bar did not play at its top speed");
        return;
    }
    MatchedSlot().cell = pane.Bitmap();
    MatchedSlot().interval = pane.interval;
    std::chrono::duration<double, std::milli> rendering{0};
    for (auto _ : state) {
        if (!pane.NextFrameShown(rendering)) {
            state.SkipWithError("the next frame was not shown");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // The headroom below the tick: how long a step waits for its frame on the screen.
    const double perFrame =
        rendering.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["step_to_shown_ms"] = benchmark::Counter(perFrame);
    MatchedSlot().stepToShown = perFrame;
}

// The frames as data sets DCMTK reads.
std::vector<std::unique_ptr<DcmDataset>> PeerDatasets()
{
    std::vector<std::unique_ptr<DcmDataset>> datasets;
    for (int k = 0; k < FrameCount(); ++k) {
        datasets.push_back(rampframes::RampDataset(kSide, k));
    }
    return datasets;
}

bool RenderWithDcmtk(DcmDataset* dataset, const CSize& cell)
{
    DicomImage image(dataset, EXS_LittleEndianExplicit);
    image.setWindow(kCentre, kWidth);
    std::unique_ptr<DicomImage> scaled(image.createScaledImage(static_cast<unsigned long>(cell.cx),
                                                               static_cast<unsigned long>(cell.cy), 1));
    const void* pixels = scaled != nullptr ? scaled->getOutputData(8) : nullptr;
    benchmark::DoNotOptimize(pixels);
    return pixels != nullptr;
}

// Taken from the pane when ours did not run; the pane (its timer and render thread) ends here,
// so that the peer runs alone.
CellAndTick MatchedCell()
{
    CellAndTick& matched = MatchedSlot();
    if (matched.interval <= 0) {
        CinePane& pane = TheCinePane();
        if (pane.ready) {
            matched.cell = pane.Bitmap();
            matched.interval = pane.interval;
        }
    }
    CinePaneSlot().reset();
    return matched;
}

// DCMTK renders frame after frame; with a tick interval, each on the next free tick of a timer of
// that interval (a late frame lets ticks pass, as a window timer does).
void DcmtkFrames(benchmark::State& state, bool paced)
{
    const CellAndTick matched = MatchedCell();
    const CSize cell = matched.cell;
    const int interval = matched.interval;
    if (cell.cx <= 0 || cell.cy <= 0 || interval <= 0) {
        state.SkipWithError("no cell bitmap or top speed to match");
        return;
    }
    const std::vector<std::unique_ptr<DcmDataset>> datasets = PeerDatasets();
    const auto tick = std::chrono::milliseconds(interval);
    auto next = std::chrono::steady_clock::now() + tick;
    size_t k = 0;
    for (auto _ : state) {
        if (paced) {
            std::this_thread::sleep_until(next);
            const auto now = std::chrono::steady_clock::now();
            while (next <= now)
                next += tick;
        }
        if (!RenderWithDcmtk(datasets[k].get(), cell)) {
            state.SkipWithError("DCMTK made no picture");
            break;
        }
        k = (k + 1) % datasets.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CineTopSpeed_Dcmtk(benchmark::State& state)
{
    DcmtkFrames(state, true);
}

void BM_FrameUnpaced_Dcmtk(benchmark::State& state)
{
    DcmtkFrames(state, false);
}

BENCHMARK(BM_CineTopSpeed_Plimsor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CineTopSpeed_Dcmtk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUnpaced_Dcmtk)->Unit(benchmark::kMillisecond);

void PrintFrameRates(const benchkit::RatioReporter& reporter)
{
    const auto ours = reporter.time("BM_CineTopSpeed_Plimsor");
    const auto peer = reporter.time("BM_CineTopSpeed_Dcmtk");
    const auto alone = reporter.time("BM_FrameUnpaced_Dcmtk");
    const CellAndTick& matched = MatchedSlot();
    if (ours && *ours > 0.0)
        std::printf("cine, 512 x 512 image in a 1 x 1 view (bitmap %ld x %ld), at the bar's top speed (%d ms ticks): "
                    "%.1f frames a second shown\n",
                    static_cast<long>(matched.cell.cx), static_cast<long>(matched.cell.cy), matched.interval, 1e3 / *ours);
    if (matched.stepToShown > 0.0)
        std::printf("  from a step to its frame on the screen: %.2f ms\n", matched.stepToShown);
    if (peer && *peer > 0.0)
        std::printf("  DCMTK on ticks of the same interval: %.1f frames a second\n", 1e3 / *peer);
    if (alone && *alone > 0.0)
        std::printf("  DCMTK unpaced: %.1f frames a second (%.2f ms a frame)\n", 1e3 / *alone, *alone);
    // Frames a second over the peer's is the peer's time over ours.
    const auto times = reporter.ratio("BM_CineTopSpeed_Plimsor", "BM_CineTopSpeed_Dcmtk");
    if (times && *times > 0.0)
        std::printf("cine frames a second at the top speed: Plimsor / DCMTK = %.3f (aim: at least 0.8)\n", 1.0 / *times);
}

} // namespace cinebench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    cinebench::CinePaneSlot().reset();
    cinebench::PrintFrameRates(reporter);
    benchmark::Shutdown();
    return 0;
}
