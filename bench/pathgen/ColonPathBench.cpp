// The colon path run on a 512 x 512 x 400 CT (three air arcs in a body), beside scipy labelling
// the half grid's air (ndimage.label) and computing its distance map (distance_transform_edt
// with the slice weights) on the same array in one Python process.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "pathgen/ColonEngin.h"
#include "pathgen/ColonPath.h"
#include "pathgen/IP3DConnectedComponent.h"
#include "pathgen/IP3DDistanceTransform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int kWidth = benchkit::SmokeOr(128, 512);
const int kDepth = benchkit::SmokeOr(100, 400);

struct ColonFixture {
    benchkit::ScratchFolder folder{"bench-colon-path"};
    std::string size = std::to_string(kWidth) + "x" + std::to_string(kWidth) + "x" + std::to_string(kDepth);
    std::string peer;
    std::vector<std::int16_t> volume;
    std::vector<int> x, y, z;
    std::vector<std::uint16_t> air; // the half grid's air, as the labelling takes it
    int nx = kWidth / 2, ny = kWidth / 2, nz = (kDepth - 1) / 2;

    ColonFixture()
    {
        peer = "/usr/bin/python3 " PELIDOR_LISANDR_ORACLE " bench '" + folder.path().string() + "' " + size;
        if (benchkit::PeerSeconds(peer) < 0)
            return; // the volume comes from the peer's script; without it nothing runs
        std::ifstream in(folder.path() / "volume.raw", std::ios::binary);
        volume.resize(static_cast<std::size_t>(kWidth) * kWidth * kDepth);
        in.read(reinterpret_cast<char*>(volume.data()), static_cast<std::streamsize>(volume.size() * 2));
        auto table = [](std::vector<int>& t, int count, int stride) {
            for (int i = 0; i < count; ++i) {
                t.push_back(2 * i * stride * 2);
                t.push_back((2 * i + 1) * stride * 2);
            }
        };
        table(x, nx, 1);
        table(y, ny, kWidth);
        table(z, nz, kWidth * kWidth);
        cvColonEngin engine;
        engine.SetVolume(nx, ny, nz, 2, reinterpret_cast<const unsigned char*>(volume.data()), z.data(), y.data(),
                         x.data());
        air.resize(static_cast<std::size_t>(nx) * ny * nz);
        std::size_t at = 0;
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    const int v = engine.AverageVoxel(i, j, k);
                    air[at++] = v >= 0 && v <= 250 ? 255 : 0;
                }
    }
};

ColonFixture& Shared()
{
    static ColonFixture fixture;
    return fixture;
}

void BM_LabelAndDistance_Lisandr(benchmark::State& state)
{
    ColonFixture& f = Shared();
    if (f.air.empty()) {
        state.SkipWithError("the volume was not made");
        return;
    }
    std::vector<std::uint16_t> labels(f.air.size());
    std::vector<unsigned char> bytes(f.air.size());
    for (auto _ : state) {
        IP3DConnectedComponent labelling;
        benchmark::DoNotOptimize(labelling.Label(f.air.data(), labels.data(), {f.nx, f.ny, f.nz}));
        for (std::size_t i = 0; i < labels.size(); ++i)
            bytes[i] = labels[i] != 0;
        IP3DDistanceTransform transform;
        transform.Compute(bytes.data(), f.nx, f.ny, f.nz, 2, {0, f.nx - 1, 0, f.ny - 1, 0, f.nz - 1});
        benchmark::DoNotOptimize(transform.At(f.nx / 2, f.ny / 2, f.nz / 2));
    }
}
BENCHMARK(BM_LabelAndDistance_Lisandr)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunColonPath_Lisandr(benchmark::State& state)
{
    ColonFixture& f = Shared();
    if (f.air.empty()) {
        state.SkipWithError("the volume was not made");
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(2 * f.nx) * (2 * f.ny) * (2 * f.nz) / 8;
    std::vector<unsigned char> region(bytes), body(bytes);
    for (auto _ : state) {
        cvColonPath path;
        path.Initialize(nullptr, nullptr, reinterpret_cast<unsigned char*>(f.volume.data()), 2.4f, 0, f.x.data(),
                        f.y.data(), f.z.data(), kWidth, kWidth, kDepth, 0, 0);
        if (path.RunColonPath(region.data(), body.data()) != 1 || path.GetSegmentNumber() < 1) {
            state.SkipWithError("no path was found");
            return;
        }
    }
}
BENCHMARK(BM_RunColonPath_Lisandr)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LabelAndDistance_SciPy(benchmark::State& state)
{
    benchkit::RunTimedPeer(state, Shared().peer, "scipy did not run");
}
BENCHMARK(BM_LabelAndDistance_SciPy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string grid = std::to_string(kWidth / 2) + " x " + std::to_string(kWidth / 2) + " x " +
                             std::to_string((kDepth - 1) / 2) + " half grid";
    reporter.printRatio("labelling and distance map, " + grid, "Lisandr / scipy", "BM_LabelAndDistance_Lisandr/real_time",
                        "BM_LabelAndDistance_SciPy/manual_time", "at most 0.5");
    reporter.printRatio("whole path run against scipy's labelling and distance map, " + grid, "Lisandr run / scipy",
                        "BM_RunColonPath_Lisandr/real_time", "BM_LabelAndDistance_SciPy/manual_time", "at most 1");
    benchmark::Shutdown();
    return 0;
}
