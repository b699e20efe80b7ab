// The object overlay's dot grid of a 512 x 512 view over a 256^3 mask (a sphere of radius 80,
// the view turned so that no ray runs along an axis): every fifth pixel of every fifth row cast
// through the mask, beside numpy's vectorised march of the same rays (scipy's order-0 samples)
// timed inside its own process.
#include "common/RatioReporter.h"
#include "common/TimedPeer.h"

#include "Gorvane/VUIDisplayObject.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "tool3d_demo/ObjectScene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kSize = 256;
constexpr int kView = 512;
constexpr double kRadius = 80.0;

tool3d::ObjectScene& Scene()
{
    static auto* scene = [] {
        auto* made = new tool3d::ObjectScene(kSize, kView, kView, kRadius);
        made->parameter.toView = tool3d::ObjectScene::Showing(kView, kView, 0.8 * kView, 20.0, 30.0);
        return made;
    }();
    return *scene;
}

void BM_DotGrid_Gorvane(benchmark::State& state)
{
    tool3d::ObjectScene& scene = Scene();
    for (auto _ : state) {
        if (scene.Recast() != 2 || scene.overlay->HasPoints() == 0) {
            state.SkipWithError("the overlay cast no dots");
            return;
        }
    }
}
BENCHMARK(BM_DotGrid_Gorvane)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DotGrid_numpy(benchmark::State& state)
{
    tool3d::ObjectScene& scene = Scene();
    const CVMatrix4D m = scene.VoxelToView();
    std::ostringstream args;
    args.precision(17);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            args << m.m[r][c] << ' ';
    args << kSize << ' ' << kSize << ' ' << kSize << ' ' << kView << ' ' << kView << " 0 10808";
    for (int i = 0; i < 12; ++i)
        args << " 0";
    args << ' ' << kRadius << " 2 3";
    benchkit::RunTimedPeer(state, "/usr/bin/python3 " + benchkit::ShellQuoted(PELIDOR_DOT_ORACLE) + " time " + args.str(),
                           "numpy did not run");
}
BENCHMARK(BM_DotGrid_numpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("the object overlay's dot grid of a 512 x 512 view over a 256^3 mask", "Gorvane / numpy",
                        "BM_DotGrid_Gorvane/real_time", "BM_DotGrid_numpy/iterations:3/manual_time", "at most 0.2");
    benchmark::Shutdown();
    return 0;
}
