// One step of a drag along the transfer-function graph's colour strip, on a 600-pixel graph over
// 4,096 densities: the shift written to the function (its tables made again), the strip picture
// and the histogram picture rebuilt; beside numpy making the same strip row from the colour
// table and the same log columns from the counts, in one Python process.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "otf/OTFView.h"
#include "tool3d_demo/OTFScene.h"
#include "view3d/VUIDensityHistogram.h"
#include "view3d/VUISpectrum.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/VVolumeObject.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// 131,072 samples, about 32 for each density. The fixed seed gives the same volume in every run,
// and the first two samples are set by hand so that the range is 0 to 4095 whatever the generator
// drew; the Python peer has those two limits written into it.
std::vector<short> Samples()
{
    std::mt19937 random(4096);
    std::uniform_int_distribution<int> value(0, 4095);
    std::vector<short> samples(64 * 64 * 32);
    for (short& s : samples)
        s = static_cast<short>(value(random));
    samples[0] = 0;
    samples[1] = 4095;
    return samples;
}

// Starts the scene, then writes its colour table and histogram to raw files, so that numpy works
// on the very numbers our view shows. The host is declared before the scene, which is built with
// it and is therefore destroyed first.
struct GraphFixture {
    benchkit::ScratchFolder folder{"bench-otf-graph"};
    tool3d::ToolHost host;
    tool3d::OTFScene scene{host, nullptr, Samples()};
    std::string table;
    std::string counts;
    std::string script;

    GraphFixture()
    {
        scene.Start(nullptr, CRect(0, 0, tool3d::OTFScene::kWidth, tool3d::OTFScene::kHeight));
        IVParameter* params = scene.GetVolumeObject();
        // Read first because it sizes both buffers that GetParam fills below: four floats per
        // density for the colours, one int for the histogram. 4,096 densities make 16,384 floats.
        const int count = CVOTFView::ReadSetInt(params, 10215, 0);
        std::vector<float> colours(4 * static_cast<std::size_t>(count));
        params->GetParam(CVOTFView::CurrentId(params, 10201), colours.data(), nullptr);
        std::vector<int> histogram(static_cast<std::size_t>(count));
        params->GetParam(CVParamIDGen::GenID(CString(), 10216), histogram.data(), nullptr);
        table = (folder.path() / "table.raw").string();
        // Bare values without a header, as np.fromfile expects; the peer restores the rows of
        // four. The stream is a temporary, so the file is closed and complete at the end of the
        // statement.
        std::ofstream(table, std::ios::binary)
            .write(reinterpret_cast<const char*>(colours.data()), static_cast<std::streamsize>(colours.size() * 4));
        counts = (folder.path() / "counts.raw").string();
        std::ofstream(counts, std::ios::binary)
            .write(reinterpret_cast<const char*>(histogram.data()), static_cast<std::streamsize>(histogram.size() * 4));
        script = (folder.path() / "peer.py").string();
        // A column stands for 4095 / 600 = 6.825 densities, so column 300 reads density 2047.
        // Columns on the first or last density stay black. The first two counts are replaced by
        // the third, then a bar is the truncated log of 206 times the count, scaled to the
        // largest: a count of 32 gives 8, and with a largest value of 9 a bar of 183 pixels. The
        // clock starts after the imports and the file reads, and the script prints the mean
        // seconds of 500 rounds.
        std::ofstream(script) << "import sys, time\n"
                                 "import numpy as np\n"
                                 "table = np.fromfile(sys.argv[1], dtype=np.float32).reshape(-1, 4)\n"
                                 "counts = np.fromfile(sys.argv[2], dtype=np.int32).astype(np.float64)\n"
                                 "w, h, low, high = 600, 206, 0, 4095\n"
                                 "rounds = 500\n"
                                 "start = time.perf_counter()\n"
                                 "for _ in range(rounds):\n"
                                 "    d = np.trunc(np.arange(w) * ((high - low) / w)).astype(np.int64) + low\n"
                                 "    inside = (d > 0) & (d < table.shape[0] - 1)\n"
                                 "    row = np.zeros((w, 4), dtype=np.uint8)\n"
                                 "    row[inside, :3] = np.trunc(255 * table[d[inside], 1:]).astype(np.uint8)\n"
                                 "    strip = np.repeat(row[None], 8, axis=0)\n"
                                 "    c = counts.copy(); c[:2] = c[2]\n"
                                 "    with np.errstate(divide='ignore'):\n"
                                 "        v = np.where(c > 0, np.trunc(np.log(h * c)), 0.0)\n"
                                 "    bars = np.trunc(v[d.clip(0, c.size - 1)] / v.max() * h)\n"
                                 "print((time.perf_counter() - start) / rounds)\n";
    }
};

// Both benchmarks call this before their timing begins, so building the scene and the files is not
// measured.
GraphFixture& Shared()
{
    static GraphFixture fixture;
    return fixture;
}

void BM_StripDragStep_Gorvane(benchmark::State& state)
{
    GraphFixture& f = Shared();
    CVOTFView& view = *f.scene.GetView();
    const int y = tool3d::OTFScene::kHeight - 55;
    POINT press{300, y};
    // One press before the loop and one release after it: all iterations are moves within a single
    // drag.
    view.GetSpectrum()->StartDragging(MK_LBUTTON, &press);
    int x = 300;
    // Made before the loop, so that generating the id is not part of a step.
    const std::uint64_t range = CVParamIDGen::GenID(CString(), 10217);
    for (auto _ : state) {
        // Goes to 310, back to 300 and so on. Each move therefore really shifts the function, by
        // 10 pixels or about 68 densities, yet it does not wander off however many iterations the
        // library picks.
        x = x == 300 ? 310 : 300;
        POINT move{x, y};
        // Only a result of 2 counts as a shift; anything else ends the run as an error, so that
        // moves without effect are not timed.
        if (view.GetSpectrum()->Dragging(MK_LBUTTON, &move) != 2) {
            state.SkipWithError("the strip did not shift the function");
            return;
        }
        view.GetHistogram()->Update(nullptr, range);
    }
    view.GetSpectrum()->EndDragging(MK_LBUTTON, &press);
}
BENCHMARK(BM_StripDragStep_Gorvane)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StripDragStep_numpy(benchmark::State& state)
{
    GraphFixture& f = Shared();
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + f.script + "' '" + f.table + "' '" + f.counts + "'",
                           "numpy did not run");
}
BENCHMARK(BM_StripDragStep_numpy)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

} // namespace

// Serves the line-drag and preset benchmarks too: they have no main of their own, register
// themselves through BENCHMARK, and get their ratios printed here.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registrations to the letter: UseRealTime adds /real_time,
    // Iterations(3) adds /iterations:3 and UseManualTime adds /manual_time. The benchmarks have to
    // run first, as the reporter takes its figures from them.
    reporter.printRatio("one strip-drag step on a 600-pixel graph over 4,096 densities", "Gorvane / numpy",
                        "BM_StripDragStep_Gorvane/real_time", "BM_StripDragStep_numpy/iterations:3/manual_time",
                        "at most 1, and under 4000 us a step");
    reporter.printRatio("one drag step of a line's point on a 600-pixel graph over 4,096 densities (write, tables)",
                        "Gorvane / VTK", "BM_LinePointDrag_Gorvane/real_time",
                        "BM_LinePointDrag_vtk/iterations:3/manual_time", "at most 1");
    // Set against the same VTK figure as above, which includes no drawing; the target is therefore
    // a time per step and not a ratio.
    reporter.printRatio("the same step with the reload and an offscreen draw of the 600 x 300 graph", "Gorvane / VTK",
                        "BM_LinePointDragAndDraw_Gorvane/real_time", "BM_LinePointDrag_vtk/iterations:3/manual_time",
                        "under 4000 us a step");
    reporter.printRatio("loading the 70 built-in presets with their thumbnails", "Gorvane / convert",
                        "BM_LoadBuiltInPresets_Gorvane/real_time",
                        "BM_LoadBuiltInPresets_convert/iterations:3/manual_time", "at most 1");
    benchmark::Shutdown();
    return 0;
}
