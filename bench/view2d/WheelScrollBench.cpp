// Wheel scrolling through a 300-image 512 x 512 signed 16-bit CT series in a 1 x 1 2D view
// (offscreen): one step is a wheel notch on the view (SET 10002) until the renderer's bitmap of
// the next image is in the view and its display is marked (the set's 10414). Beside it, in the same run,
// DCMTK's DicomImage windows the same frames and scales them to the pane. Prints the steps a
// second as built and the step's own time over DCMTK's per frame.
#include "common/RatioReporter.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/V2DRenderer.h"
#include "api/render2d/VDib.h"
#include "ui/UiThread.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"
#include "api/host/IVLoader.h"
#include "api/study/VDataUnit.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/oflog/oflog.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace wheelscrollbench {

constexpr int kSide = 512;
constexpr int kImages = 300;
constexpr int kDistinctFrames = 8;
constexpr int kPaneWidth = 800;
constexpr int kPaneHeight = 800;
constexpr int kCentre = 40;
constexpr int kWidth = 400;

// The stored samples of frame k: a ramp that differs from frame to frame.
std::vector<std::int16_t> Samples(int k)
{
    std::vector<std::int16_t> samples(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            samples[static_cast<size_t>(y) * kSide + x] = static_cast<std::int16_t>((x * 3 + y * 5 + k * 97) % 2400 - 600);
    return samples;
}

class Image : public CV2DParam {
public:
    Image(int index, const CVParam2D::SharedBytes& pixels) : CV2DParam(index)
    {
        SetImageGeometry(kSide, kSide, 2);
        int valid = 1;
        SetParam(10400, &valid, nullptr);
        m_displayedArea = RECT{0, 0, kSide, kSide};
        m_pixels = pixels;
        m_pixelRepresentation = 1;
        GetWindowing()->SetRescale(1, 1.0, -1024.0);
        CXGSPSInfo gsps;
        gsps.m_nWindowCenter = kCentre;
        gsps.m_nWindowWidth = kWidth;
        GetWindowing()->PrepareGSPSProcessing(&gsps, nullptr, -600, 1799, 0, 0);
    }
};

// The set notes each image whose bitmap the view has shown.
class Set : public CV2DParamSet {
public:
    Set() : CV2DParamSet(0) {}
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10414)
            shown.store(CVParamIDGen::FetchParamIndex(id));
        return CV2DParamSet::SetParam(id, value, extra);
    }
    std::atomic<int> shown{-1};
};

class Relations : public plimsortest::Relations {
public:
    CVView* GetRelationView(int, int index) override { return index == 0 ? view : nullptr; }
    IVParameter* GetRelatedParameter(IVRelationEntity*, int index) override { return index == 0 ? parameter : nullptr; }
    IVEngine* GetRelatedEngine(int, int index) override { return index == 0 ? engine : nullptr; }
    CVView* view = nullptr;
    IVEngine* engine = nullptr;
};

// Takes the page's raw-image requests and delivers nothing: the frames are in memory already.
class QuietLoader : public IVLoader {
public:
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 1; }
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }
};

Relations* g_relations = nullptr;
QuietLoader g_loader;

void* Lookup(int id)
{
    if (id == corbant::kViewerLoader)
        return static_cast<IVLoader*>(&g_loader);
    return id == 5002 ? static_cast<IVRelationManager*>(g_relations) : plimsortest::Host::Lookup(static_cast<UINT>(id));
}

void* PluginLookup(UINT id)
{
    return Lookup(static_cast<int>(id));
}

// The pane: view, set, renderer and host, made once for the run.
struct Pane {
    Pane()
    {
        MakeUiThread();
        g_relations = &relations;
        SetViewerObjectInterface(&Lookup);
        SetGlobalObjectInterface(&Lookup);
        plimsor::SetHostLookup(&PluginLookup);
        for (int k = 0; k < kDistinctFrames; ++k) {
            const std::vector<std::int16_t> samples = Samples(k);
            CVParam2D::SharedBytes bytes(new unsigned char[samples.size() * 2]);
            std::memcpy(bytes.get(), samples.data(), samples.size() * 2);
            frames.push_back(bytes);
        }
        for (int i = 0; i < kImages; ++i)
            set.AppendImage(new Image(i, frames[static_cast<size_t>(i % kDistinctFrames)]));
        relations.SetRelationParameter(1, &set, 0);
        relations.view = &view;
        relations.engine = &renderer;
        view.SetViewLayout(1, 1, 0);
        CRect area(0, 0, kPaneWidth, kPaneHeight);
        view.SetViewRectAndCellSize(area.left, area.top, area.right, area.bottom);
        // Bound after the placement: a refit over a newly bound unit would rebuild the images
        // from its records, and these images hold their pixels already.
        relations.data = &data;
        renderer.Start();
        renderer.StartNewSequence(0, 0, 1);
        set.Attach(&renderer);
        // The series opens at its first image, shown with the header's window.
        int window[2] = {kWidth, kCentre};
        set.GetImage(0)->SetParam(CVParamIDGen::GenID(L"2D", 0, 10703, 0), window, nullptr);
        WaitShown(0);
    }
    bool WaitShown(int index)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (set.shown.load() != index) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            RunQueuedUiWork();
            std::this_thread::yield();
        }
        return true;
    }
    ~Pane()
    {
        set.Detach(&renderer);
        renderer.Stop();
        plimsor::SetHostLookup(nullptr);
        SetViewerObjectInterface(nullptr);
        SetGlobalObjectInterface(nullptr);
    }
    int Start()
    {
        int start = -1;
        set.GetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
        return start;
    }
    // One notch; false when the next image was not shown within a second. The frames are in
    // memory with no data unit to hand them over: the page's refresh (SET 11) stands in for the
    // delivery that follows the page's raw-image request.
    bool Step()
    {
        view.Wheel(0, -120, CPoint(10, 10));
        set.SetParam(CVParamIDGen::GenID(CString(), 0, 11, -1), nullptr, nullptr);
        return WaitShown(Start());
    }

    plimsortest::Host host;
    Relations relations;
    // The series' records; no loader stands behind them, so the page's raw-image requests go
    // unanswered and the step refreshes the page instead.
    std::unique_ptr<plimsortest::Study> study = plimsortest::MakeStudy(kImages);
    CVDataUnit data{study.get(), CString(L"7.1"), CString(), 1, 1, -1};
    Set set;
    CV2DView view{0};
    CV2DRenderer renderer{0, 2};
    std::vector<CVParam2D::SharedBytes> frames;
};

// Made on first use, ended before the program's own statics go.
std::unique_ptr<Pane>& PaneSlot()
{
    static std::unique_ptr<Pane> pane;
    return pane;
}

Pane& ThePane()
{
    if (!PaneSlot())
        PaneSlot() = std::make_unique<Pane>();
    return *PaneSlot();
}

void BM_WheelStep_Plimsor(benchmark::State& state)
{
    Pane& pane = ThePane();
    for (auto _ : state) {
        if (!pane.Step()) {
            state.SkipWithError("the next image was not shown");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// DCMTK windows a frame and scales it to the pane, as the view shows it (fitted, square).
void BM_WindowAndScale_Dcmtk(benchmark::State& state)
{
    std::vector<std::unique_ptr<DcmDataset>> datasets;
    for (int k = 0; k < kDistinctFrames; ++k) {
        auto dataset = std::make_unique<DcmDataset>();
        dataset->putAndInsertUint16(DCM_Rows, kSide);
        dataset->putAndInsertUint16(DCM_Columns, kSide);
        dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
        dataset->putAndInsertUint16(DCM_BitsStored, 16);
        dataset->putAndInsertUint16(DCM_HighBit, 15);
        dataset->putAndInsertUint16(DCM_PixelRepresentation, 1);
        dataset->putAndInsertString(DCM_RescaleIntercept, "-1024");
        dataset->putAndInsertString(DCM_RescaleSlope, "1");
        const std::vector<std::int16_t> samples = Samples(k);
        dataset->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(samples.data()),
                                         static_cast<unsigned long>(samples.size()));
        datasets.push_back(std::move(dataset));
    }
    const int side = std::min(kPaneWidth, kPaneHeight);
    int k = 0;
    for (auto _ : state) {
        DicomImage image(datasets[static_cast<size_t>(k)].get(), EXS_LittleEndianExplicit);
        image.setWindow(kCentre, kWidth);
        std::unique_ptr<DicomImage> scaled(image.createScaledImage(static_cast<unsigned long>(side),
                                                                   static_cast<unsigned long>(side), 1));
        if (scaled == nullptr || scaled->getOutputData(8) == nullptr) {
            state.SkipWithError("DCMTK made no picture");
            break;
        }
        benchmark::DoNotOptimize(scaled->getOutputData(8));
        k = (k + 1) % kDistinctFrames;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_WheelStep_Plimsor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowAndScale_Dcmtk)->Unit(benchmark::kMillisecond);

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
    if (const std::optional<double> step = reporter.time("BM_WheelStep_Plimsor")) {
        std::printf("wheel scrolling, 512 x 512 CT, 1 x 1: %.1f steps a second as built (aim: at least 45)\n",
                    *step > 0.0 ? 1e3 / *step : 0.0);
    }
    reporter.printRatio("wheel step against windowing and scaling one frame", "Plimsor / DCMTK",
                        "BM_WheelStep_Plimsor", "BM_WindowAndScale_Dcmtk", "at most 1.5");
    benchmark::Shutdown();
    return 0;
}
