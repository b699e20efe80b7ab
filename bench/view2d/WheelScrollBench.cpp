// Wheel scrolling through a 400-image 512 x 512 signed 16-bit CT series (offscreen): image by
// image in a 1 x 1 view and page by page in a 2 x 2 view. One step is a wheel notch on the view
// (SET 10002) until the renderer's bitmaps of the new page are in the view and their display is
// marked (the set's 10414). The frames are decoded in the instances' pixel stores, and the
// loader hands them over on request as it does for a loaded series. Beside it, in the same run,
// the same renderer alone draws the same frames into the same bitmap, and DCMTK's DicomImage
// windows and scales them as an outside reference. Prints the steps a second as built, the
// step's time less the set's 20 ms pause, and its ratio to the renderer's time per frame.
#include "common/DecodedPaneHost.h"
#include "common/RampFrames.h"
#include "common/RatioReporter.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLoader.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DRenderer.h"
#include "api/framework/VDib.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/VirtualMemory.h"
#include "ui/UiThread.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace wheelscrollbench {

constexpr int kSide = 512;
constexpr int kImages = 400;
constexpr int kDistinctFrames = 8;
constexpr int kPaneWidth = 800;
constexpr int kPaneHeight = 800;
constexpr int kCentre = 40;
constexpr int kWidth = 400;
constexpr double kPauseMs = 20.0;

// The set stamps each image whose bitmap the view has shown with the step it was shown in.
class Set : public CV2DParamSet {
public:
    Set() : CV2DParamSet(0), shownIn(kImages, -1) {}
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10414) {
            const int index = CVParamIDGen::FetchParamIndex(id);
            if (index >= 0 && index < kImages)
                shownIn[static_cast<size_t>(index)] = stamp;
            if (recording && index >= 0 && (pictures.empty() || pictures.back().index != index))
                pictures.push_back(Picture{index, std::chrono::steady_clock::now()});
        }
        return CV2DParamSet::SetParam(id, value, extra);
    }
    // Written and read on the user-interface thread only: the renderer posts its marks there.
    std::vector<int> shownIn;
    int stamp = 0;
    // The pictures shown while a burst of notches is timed: each image and when it was shown.
    struct Picture {
        int index;
        std::chrono::steady_clock::time_point at;
    };
    bool recording = false;
    std::vector<Picture> pictures;
};

// Puts the samples into the frame record of the instance's pixel store, as the loader leaves
// a decoded frame.
void StoreFrame(CVDataInstanceInfo* instance, const std::vector<std::int16_t>& samples)
{
    CLImage* store = instance->GetImageData();
    if (store != nullptr && store->GetFrameDataCount() > 0)
        decodedpane::StoreDecodedFrame(store, 0, samples, kSide);
    instance->ReleaseImageData();
}

// The pane: view, set, renderer and host, made once per layout for the run.
struct Pane {
    Pane(int rows, int columns)
    {
        MakeUiThread();
        decodedpane::Install(relations);
        std::vector<std::vector<std::int16_t>> frames;
        for (int k = 0; k < kDistinctFrames; ++k)
            frames.push_back(rampframes::RampSamples(kSide, k));
        CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(0) : nullptr;
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i)
            StoreFrame(series->GetInstanceInfo(i), frames[static_cast<size_t>(i % kDistinctFrames)]);
        relations.SetParamSet(1, &set, 0);
        relations.view = &view;
        relations.engine = &renderer;
        relations.data = &data;
        // As the function unit does for a new data unit: the set builds its images from the
        // unit's records, the view takes its layout and place, both observe the set, and the
        // set is reset and shown.
        set.Reset(-1);
        view.SetViewLayout(rows, columns, 0);
        CRect area(0, 0, kPaneWidth, kPaneHeight);
        view.SetViewRectAndCellSize(area.left, area.top, area.right, area.bottom);
        renderer.Start();
        set.Attach(&view);
        set.Attach(&renderer);
        set.Reset(0);
        // The series opens at its first page, as the function unit shows its set.
        ++set.stamp;
        set.NotifyVisiblePage();
        ready = WaitShown(0, set.GetPageSize());
    }
    ~Pane()
    {
        set.Detach(&renderer);
        set.Detach(&view);
        renderer.Stop();
        decodedpane::Uninstall();
    }
    bool Shown(int first, int count) const
    {
        for (int i = first; i < std::min(first + count, kImages); ++i)
            if (set.shownIn[static_cast<size_t>(i)] != set.stamp)
                return false;
        return true;
    }
    // False when the images were not all shown within a second.
    bool WaitShown(int first, int count)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!Shown(first, count)) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            RunQueuedUiWork();
            std::this_thread::yield();
        }
        return true;
    }
    int Start()
    {
        int start = -1;
        set.GetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
        return start;
    }
    // One notch with the default wheel mode: on by a page of images, from the last page back
    // to the first. False when the page did not move so or was not shown.
    bool Step()
    {
        ++set.stamp;
        const int page = set.GetPageSize();
        const int next = Start() + page < kImages ? Start() + page : 0;
        view.Mouse().Wheel(0, -120, CPoint(10, 10));
        return Start() == next && WaitShown(next, page);
    }
    // The bitmap of the view's cell; empty without one.
    CSize Bitmap(int cell)
    {
        const CVDib* dib = view.Geometry().GetDib(cell);
        return dib != nullptr ? dib->GetDimensions() : CSize(0, 0);
    }
    // The renderer alone draws image i into the view's cell, as a step has it draw the page it
    // starts: its sequence restarted on the image and the image queued.
    bool RenderAlone(int i, int cell)
    {
        ++set.stamp;
        CV2DParam* image = set.GetImage(i);
        if (image == nullptr)
            return false;
        renderer.StartNewSequence(i, i, 1);
        _THREAD_QUEUE entry;
        entry.index = i;
        entry.subIndex = cell;
        entry.level = 2;
        entry.aux1 = 2;
        entry.ordered = 1;
        entry.object = image->Duplicate();
        renderer.InsertQueue(entry);
        return WaitShown(i, 1);
    }
    // Has the data unit hand every frame to its image, as it delivers a requested frame.
    void DeliverAll()
    {
        for (int i = 0; i < kImages; ++i) {
            _CALLERID caller;
            caller.row = i;
            caller.imageIndex = i;
            caller.relationId = 1;
            data.GetRawImage(i, caller, 0, true, true);
        }
        RunQueuedUiWork();
    }

    plimsortest::Host host;
    decodedpane::Relations relations;
    std::unique_ptr<plimsortest::Study> study =
        plimsortest::MakeStudy(kImages, L"CT", nullptr, L"1|512|512|1|16|16|2|0|1|1\\1");
    CVDataUnit data{study.get(), CString(L"7.1"), CString(), 1, 1, -1};
    Set set;
    CV2DView view{0};
    // As the function unit makes it: its workers come from the system information's render
    // threads, which this host does not set, so the render thread maps the frame alone.
    CV2DRenderer renderer{0};
    bool ready = false;
};

// Made on first use, ended before the program's own statics go; one pane at a time.
std::unique_ptr<Pane>& PaneSlot()
{
    static std::unique_ptr<Pane> pane;
    return pane;
}

Pane& ThePane(int rows, int columns)
{
    static int made[2] = {0, 0};
    if (!PaneSlot() || made[0] != rows || made[1] != columns) {
        PaneSlot().reset();
        PaneSlot() = std::make_unique<Pane>(rows, columns);
        made[0] = rows;
        made[1] = columns;
    }
    return *PaneSlot();
}

// DCMTK windows the distinct frames in turn and scales each to a square of the side.
void WindowAndScale(benchmark::State& state, int side)
{
    std::vector<std::unique_ptr<DcmDataset>> datasets;
    for (int k = 0; k < kDistinctFrames; ++k) {
        datasets.push_back(rampframes::RampDataset(kSide, k));
    }
    int k = 0;
    for (auto _ : state) {
        DicomImage image(datasets[static_cast<size_t>(k)].get(), EXS_LittleEndianExplicit);
        image.setWindow(kCentre, kWidth);
        std::unique_ptr<DicomImage> scaled(
            image.createScaledImage(static_cast<unsigned long>(side), static_cast<unsigned long>(side), 1));
        if (scaled == nullptr || scaled->getOutputData(8) == nullptr) {
            state.SkipWithError("DCMTK made no picture");
            break;
        }
        benchmark::DoNotOptimize(scaled->getOutputData(8));
        k = (k + 1) % kDistinctFrames;
    }
    state.SetItemsProcessed(state.iterations());
}

void WheelSteps(benchmark::State& state, int rows, int columns)
{
    Pane& pane = ThePane(rows, columns);
    if (!pane.ready) {
        state.SkipWithError("the first page was not shown");
        return;
    }
    for (auto _ : state) {
        if (!pane.Step()) {
            state.SkipWithError("the next page was not shown");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
}

void BM_WheelStep_1x1_Plimsor(benchmark::State& state)
{
    WheelSteps(state, 1, 1);
}

void BM_WheelStep_2x2_Plimsor(benchmark::State& state)
{
    WheelSteps(state, 2, 2);
}

// The renderer alone: the same frames into the same cell bitmaps, one after the other.
void RenderFrames(benchmark::State& state, int rows, int columns)
{
    Pane& pane = ThePane(rows, columns);
    const int cells = rows * columns;
    // The sizes of the bitmaps a step shows.
    if (!pane.ready || !pane.Step()) {
        state.SkipWithError("the next page was not shown");
        return;
    }
    std::vector<CSize> stepped;
    for (int cell = 0; cell < cells; ++cell)
        stepped.push_back(pane.Bitmap(cell));
    pane.DeliverAll();
    int i = 0;
    for (auto _ : state) {
        const int cell = i % cells;
        if (!pane.RenderAlone(i, cell) || pane.Bitmap(cell) != stepped[static_cast<size_t>(cell)]) {
            state.SkipWithError("the frame was not shown in the bitmap a step shows");
            break;
        }
        i = (i + 1) % kImages;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RenderFrame_1x1_Plimsor(benchmark::State& state)
{
    RenderFrames(state, 1, 1);
}

void BM_RenderFrame_2x2_Plimsor(benchmark::State& state)
{
    RenderFrames(state, 2, 2);
}

// A hand on the wheel: notches posted to the interface thread at a steady rate from another
// thread, as the window system queues them whatever the interface thread is doing, into the
// 1 x 1 pane. Timed: from the last notch to the picture of the image the notches lead to.
// Counted: the pictures shown a second from the first notch to that last picture.
void WheelBurst(benchmark::State& state)
{
    Pane& pane = ThePane(1, 1);
    const int rate = static_cast<int>(state.range(0));
    const int notches = std::max(2, rate * 2); // two seconds of wheeling
    if (!pane.ready) {
        state.SkipWithError("the first page was not shown");
        return;
    }
    double pictures = 0;
    double seconds = 0;
    for (auto _ : state) {
        // From the first image, with the pane standing still.
        int first = 0;
        pane.set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &first, nullptr);
        ++pane.set.stamp;
        pane.set.NotifyVisiblePage();
        if (!pane.WaitShown(0, 1)) {
            state.SkipWithError("the first image was not shown");
            return;
        }
        pane.set.pictures.clear();
        pane.set.recording = true;
        std::atomic<int> posted{0};
        std::chrono::steady_clock::time_point firstNotch;
        std::chrono::steady_clock::time_point lastNotch;
        std::thread hand([&] {
            const auto start = std::chrono::steady_clock::now();
            firstNotch = start;
            for (int i = 0; i < notches; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / rate));
                lastNotch = std::chrono::steady_clock::now();
                RunOnUiThread([&pane] { pane.view.Mouse().Wheel(0, -120, CPoint(10, 10)); });
                posted.fetch_add(1);
            }
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool arrived = false;
        while (std::chrono::steady_clock::now() < until) {
            RunQueuedUiWork();
            if (posted.load() == notches && pane.Start() == notches && !pane.set.pictures.empty()
                && pane.set.pictures.back().index == notches) {
                arrived = true;
                break;
            }
            std::this_thread::yield();
        }
        hand.join();
        pane.set.recording = false;
        if (!arrived) {
            state.SkipWithError("the wheel did not bring the pane to the last notch's image");
            return;
        }
        const auto last = pane.set.pictures.back().at;
        const double after = std::chrono::duration<double>(last - lastNotch).count();
        const double span = std::chrono::duration<double>(last - firstNotch).count();
        state.SetIterationTime(after);
        seconds += after;
        pictures += span > 0 ? static_cast<double>(pane.set.pictures.size()) / span : 0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["pictures_per_s"] = pictures / runs;
    state.counters["notches_per_s"] = rate;
    state.counters["last_notch_to_picture_ms"] = 1e3 * seconds / runs;
}

void BM_WheelBurst_1x1_Plimsor(benchmark::State& state)
{
    WheelBurst(state);
}

// DCMTK windows a frame and scales it to the pane, as the view shows it (fitted, square).
void BM_WindowAndScale_Dcmtk(benchmark::State& state)
{
    WindowAndScale(state, std::min(kPaneWidth, kPaneHeight));
}

// DCMTK windows each of the 2 x 2 page's frames in turn and scales it to its cell, as the
// renderer alone draws them one after the other.
void BM_WindowAndScale_2x2_Dcmtk(benchmark::State& state)
{
    WindowAndScale(state, std::min(kPaneWidth, kPaneHeight) / 2);
}

BENCHMARK(BM_WheelStep_1x1_Plimsor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_1x1_Plimsor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelStep_2x2_Plimsor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelBurst_1x1_Plimsor)->Arg(25)->Arg(50)->Arg(100)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame_2x2_Plimsor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAndScale_Dcmtk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAndScale_2x2_Dcmtk)->Unit(benchmark::kMillisecond);

// Steps a second, images a second, the step less its pause and that over the renderer's time
// for the images of a page.
void PrintSteps(const benchkit::RatioReporter& reporter, const char* layout, const char* name, const char* peer,
                int images)
{
    const std::optional<double> step = reporter.time(name);
    const std::optional<double> frame = reporter.time(peer);
    if (!step || *step <= 0.0)
        return;
    const double own = *step - kPauseMs;
    std::printf("wheel scrolling, 512 x 512 CT, %s: %.1f steps a second as built, %.1f images a second%s\n", layout,
                1e3 / *step, images * 1e3 / *step, images == 1 ? " (aim: at least 45 steps)" : "");
    std::printf("  step less the %.0f ms pause: %.2f ms", kPauseMs, own);
    if (frame && *frame > 0.0)
        std::printf("; renderer alone: %.2f ms a frame; step's own / renderer's for %d frame%s = %.3f%s", *frame, images,
                    images == 1 ? "" : "s", own / (images * *frame), images == 1 ? " (aim: at most 1.5)" : "");
    std::printf("\n");
}

} // namespace wheelscrollbench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    wheelscrollbench::PaneSlot().reset();
    wheelscrollbench::PrintSteps(reporter, "1 x 1", "BM_WheelStep_1x1_Plimsor", "BM_RenderFrame_1x1_Plimsor", 1);
    wheelscrollbench::PrintSteps(reporter, "2 x 2", "BM_WheelStep_2x2_Plimsor", "BM_RenderFrame_2x2_Plimsor", 4);
    reporter.printRatio("the renderer against DCMTK windowing and scaling one frame to the 1 x 1 bitmap",
                        "Plimsor / DCMTK", "BM_RenderFrame_1x1_Plimsor", "BM_WindowAndScale_Dcmtk");
    // The step keeps the scroll's 20 ms throttle, so the render's share of it stays small.
    reporter.printRatio("a wheel step in a 1 x 1 cell against the 2D render of one frame", "step / render",
                        "BM_WheelStep_1x1_Plimsor", "BM_RenderFrame_1x1_Plimsor");
    for (const int rate : {25, 50, 100}) {
        const std::string name =
            "BM_WheelBurst_1x1_Plimsor/" + std::to_string(rate) + "/iterations:3/manual_time";
        reporter.printRatio("a hand wheeling at " + std::to_string(rate)
                                + " notches a second, 1 x 1 of 400 images: from the last notch to the last picture, "
                                  "against one step",
                            "last picture / step", name, "BM_WheelStep_1x1_Plimsor", "at most 3");
    }
    reporter.printRatio("the renderer against DCMTK windowing and scaling one frame to a 2 x 2 cell's bitmap",
                        "Plimsor / DCMTK", "BM_RenderFrame_2x2_Plimsor", "BM_WindowAndScale_2x2_Dcmtk");
    // A 2 x 2 step shows four frames; the render is one frame into one of its cells.
    reporter.printRatio("a wheel step in a 2 x 2 view (four frames) against the 2D render of one of its frames",
                        "step / render", "BM_WheelStep_2x2_Plimsor", "BM_RenderFrame_2x2_Plimsor");
    benchmark::Shutdown();
    return 0;
}
