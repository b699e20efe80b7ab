// The 2D renderer from decoded 16-bit samples into a 1024 x 1024 bitmap, with 1, 2 and 4
// workers: a 512 x 512 frame (zoomed up) and a 3000 x 3000 frame (scaled down). Counters:
// the same frame through the pixel tools' display pipeline (CXDIPP, render only) and DCMTK's
// DicomImage windowing the frame and scaling it to the bitmap in this process (the work of
// dcmj2pnm without its start-up and file), in the same run, as milliseconds and ratios to ours.
#include "Ostrel/XDIPP.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowingParamIds.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/V2DRenderer.h"
#include "api/render2d/VView.h"
#include "api/render2d/tests/ViewFixture.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The CXDIPP and DicomImage passes take their output size from this directly. BM_Renderer2D uses
// it for the zoom, so all three must keep using the same value for the ratios to mean anything.
constexpr int kView = 1024;

// The image parameter set that travels in each queue entry. It answers the display area and zoom
// itself and passes window table questions on to its windowing member; 2 means answered, -1 an id
// it does not know.
class BenchImage : public CVParameter {
public:
    CV2DParamWindowing windowing;
    RECT area = {0, 0, 0, 0};
    double zoom = 1.0;
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DDisplayArea:
            *static_cast<RECT*>(value) = area;
            return 2;
        case corbant::kImage2DZoom:
            *static_cast<double*>(value) = zoom;
            return 2;
        case corbant::kWindowTableSize: case corbant::kWindowTableAddress:
        case corbant::kWindowPresentationShape:
            return windowing.GetParam(id, value, extra);
        default:
            return -1;
        }
    }
    // Builds the heap copy that goes into a queue entry. BM_Renderer2D does not delete it after
    // queueing.
    IVParameter* Duplicate() override
    {
        auto* copy = new BenchImage;
        copy->area = area;
        copy->zoom = zoom;
        std::unique_ptr<IVParameter> table(windowing.Duplicate());
        // Both sides are cast to CVParameter, so the base class's assignment does the copying. The
        // duplicate made just above is only a source, and the unique_ptr frees it on return.
        static_cast<CVParameter&>(copy->windowing) = *static_cast<CVParameter*>(static_cast<CV2DParamWindowing*>(table.get()));
        return copy;
    }
};

// Lends the renderer the frame's samples. Only the descriptor is copied out, so the sample vector
// behind its pointer must outlive the renderer.
class BenchViewParam : public CVParameter {
public:
    _RAW_IMAGE_INFO raw;
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        if (CVParamIDGen::FetchID(id) != corbant::kImage2DPixelsLock)
            return -1;
        *static_cast<_RAW_IMAGE_INFO*>(value) = raw;
        return 2;
    }
    int SetParam(std::uint64_t, void*, void*) override { return 2; }
};

class BenchView : public CVView {
public:
    // Atomic, since the benchmark thread polls it while the renderer may deliver a frame from
    // another thread.
    std::atomic<int> frames{0};
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int SetDibInfo(int, const _DISPLAY_INFO&) override
    {
        ++frames;
        return 2;
    }
};

// Ignores the indices it is asked for: there is one view, one parameter set and one data object.
struct BenchRelations : IVRelationManager {
    CVParameter* viewParam = nullptr;
    CVView* view = nullptr;
    view_fixture::Data data;  // the renderer only needs a data object to exist
    CVParameter* GetParamSet(int, int) override { return viewParam; }
    IVData* GetData(int, int) override { return &data; }
    CVView* GetView(int, int) override { return view; }
};

// Global because BenchLookup is a plain function with no context argument. Its two pointers refer
// to locals of the running BM_Renderer2D.
BenchRelations g_benchRelations;

void* BenchLookup(int id)
{
    return id == corbant::kViewerRelationManager ? &g_benchRelations : nullptr;
}

// One square test frame, with both peers timed once while it is constructed.
struct Frame {
    int n;
    std::vector<std::uint16_t> values;
    double cxdippMs = 0.0;
    double dcmtkMs = 0.0;

    explicit Frame(int size) : n(size), values(static_cast<size_t>(size) * size)
    {
        // The values wrap at 4096 and so fill 12 bits: at x = 511, y = 511 the sum 5110 becomes
        // 1014.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                values[static_cast<size_t>(y) * n + x] = static_cast<std::uint16_t>((x * 7 + y * 3) % 4096);
        TimeCxdipp();
        TimeDcmtk();
    }

    void TimeCxdipp()
    {
        CXDIPP pipeline;
        // Set-up stays outside the clock. If it fails, cxdippMs keeps 0.0, and both CXDIPP
        // counters then read 0.
        if (pipeline.Initialize(reinterpret_cast<unsigned char*>(values.data()), CSize(kView, kView), CSize(n, n), 2, 4095,
                                0, 0, 0, 0, 0) != DTM_SUCCESS)
            return;
        pipeline.UpdateVOILUT_ABS(2048, 4096);
        constexpr int runs = 5;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            pipeline.Render();
        cxdippMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    }

    // The frame as a data set, windowed and scaled to the bitmap by DicomImage, as dcmj2pnm
    // +Ww 2048 4096 +Sxv does after reading its file.
    void TimeDcmtk()
    {
        DcmDataset d;
        d.putAndInsertString(DCM_SOPClassUID, UID_MRImageStorage);
        d.putAndInsertUint16(DCM_SamplesPerPixel, 1);
        d.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        d.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(n));
        d.putAndInsertUint16(DCM_Columns, static_cast<Uint16>(n));
        d.putAndInsertUint16(DCM_BitsAllocated, 16);
        // 12 stored bits with high bit 11, unsigned, cover exactly the 0 to 4095 that the
        // constructor writes.
        d.putAndInsertUint16(DCM_BitsStored, 12);
        d.putAndInsertUint16(DCM_HighBit, 11);
        d.putAndInsertUint16(DCM_PixelRepresentation, 0);
        d.putAndInsertUint16Array(DCM_PixelData, values.data(), static_cast<unsigned long>(values.size()));
        constexpr int runs = 5;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) {
            // A new DicomImage in each run keeps the reading of the pixel data inside the measured
            // time, along with windowing, scaling and output.
            DicomImage image(&d, EXS_LittleEndianExplicit);
            image.setWindow(2048, 4096);
            // Height 0 lets DCMTK derive it from the width; the square frame gives 1024 x 1024.
            // The caller owns the scaled image.
            std::unique_ptr<DicomImage> scaled(image.createScaledImage(static_cast<unsigned long>(kView), 0UL, 1));
            // Asking for the 8-bit output is what applies the window and renders the pixels, so
            // without it the pass would measure too little. A failure leaves -1, which shows as a
            // negative counter.
            if (scaled == nullptr || scaled->getOutputData(8) == nullptr) {
                dcmtkMs = -1.0;
                return;
            }
        }
        dcmtkMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    }
};

// The first call builds both frames, whichever size is asked for, and so times the peers for both.
// Later calls, including repeated runs of one benchmark, reuse them.
Frame& FrameOf(int n)
{
    static Frame small(512);
    static Frame large(3000);
    return n == 512 ? small : large;
}

void BM_Renderer2D(benchmark::State& state)
{
    Frame& frame = FrameOf(static_cast<int>(state.range(0)));
    const int workers = static_cast<int>(state.range(1));
    BenchViewParam viewParam;
    BenchView view;
    viewParam.raw = {2, frame.values.data(), frame.n, frame.n};
    g_benchRelations.viewParam = &viewParam;
    g_benchRelations.view = &view;
    SetViewerObjectInterface(BenchLookup);
    BenchImage image;
    image.area = {0, 0, frame.n, frame.n};
    // 1024 / 512 gives zoom 2, and 1024 / 3000 gives about 0.341.
    image.zoom = static_cast<double>(kView) / frame.n;
    CXGSPSInfo gsps;
    gsps.m_nWindowCenter = 2048;
    gsps.m_nWindowWidth = 4096;
    image.windowing.PrepareGSPSProcessing(&gsps, nullptr, 0, 4095, 0, 0);
    {
        // This scope ends the renderer while the view, its parameters and the lookup still exist.
        CV2DRenderer renderer(0, workers);
        renderer.Start();
        renderer.StartNewSequence(0, 0, 1);
        for (auto _ : state) {
            // Read before the entry is queued. Read afterwards, a frame already delivered would be
            // counted in, and the wait below would never end.
            const int before = view.frames;
            _THREAD_QUEUE entry;
            entry.level = 2;
            entry.object = image.Duplicate();
            renderer.InsertQueue(entry);
            while (view.frames == before)
                std::this_thread::yield();
        }
        renderer.Stop();
    }
    // The relations point at locals that are about to go, so the lookup is withdrawn first.
    SetViewerObjectInterface(nullptr);
    state.counters["cxdipp_ms"] = frame.cxdippMs;
    state.counters["dcmtk_ms"] = frame.dcmtkMs;
    // kIsRate divides by the elapsed seconds, which leaves peer time over our time per frame. With
    // 6 ms for the peer and 100 frames in 0.3 s: 0.006 * 100 / 0.3 = 2, so the peer takes twice as
    // long.
    state.counters["cxdipp_per_ours"] =
        benchmark::Counter(frame.cxdippMs / 1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["dcmtk_per_ours"] =
        benchmark::Counter(frame.dcmtkMs / 1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Six runs, two sizes by three worker counts. Wall time is used because this thread only waits
// while a frame is rendered.
BENCHMARK(BM_Renderer2D)->ArgsProduct({{512, 3000}, {1, 2, 4}})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
