// A 3D seed grow over a 512 x 512 x 200 volume whose threshold region is one large body with
// holes and many small islands, beside scipy's 6-connected label of the same thresholded array
// (the comparison included), timed in one Python process.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/segmentation/VBasicSegment.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const int kColumns = benchkit::SmokeOr(64, 512);
const int kRows = benchkit::SmokeOr(64, 512);
const int kSlices = benchkit::SmokeOr(16, 200);
// Both bounds belong to the range, in the search for the seed as in the scipy comparison.
constexpr int kLow = 100, kHigh = 900;

// The volume, its empty mask and a seed. The pointer tables refer to this object's own vectors, so
// those must not be resized after construction, and a copy would still point at the first object's
// data.
class GrowVolume {
public:
    GrowVolume()
    {
        // The fixed start value gives the same noise, and so the same islands, in every run.
        std::mt19937 random(8);
        const std::size_t plane = static_cast<std::size_t>(kColumns) * kRows;
        samples.resize(plane * kSlices);
        std::size_t i = 0;
        for (int z = 0; z < kSlices; ++z)
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x)
                    samples[i++] = static_cast<short>(500 + 700 * std::sin(x / 23.0) * std::cos(y / 31.0 + z / 17.0) +
                                                      static_cast<int>(random() % 300) - 150);
        // The seed: a qualifying voxel in the middle slice.
        for (int x = 0; x < kColumns; ++x) {
            // Searches the middle row of the middle slice from the left and takes the first voxel
            // in range. If none qualifies, the seed stays at (0, 0, 0).
            const short v = samples[plane * (kSlices / 2) + static_cast<std::size_t>(kColumns) * (kRows / 2) + x];
            if (v >= kLow && v <= kHigh) {
                seed = CVPoint3D<short>(static_cast<short>(x), static_cast<short>(kRows / 2),
                                        static_cast<short>(kSlices / 2));
                break;
            }
        }
        mask.assign(samples.size(), 0);
        // SegmentGrow3D takes one pointer per slice, so the contiguous arrays are cut into planes
        // here.
        for (int z = 0; z < kSlices; ++z) {
            slices.push_back(samples.data() + plane * z);
            masks.push_back(mask.data() + plane * z);
        }
    }
    void Write(const std::string& path) const
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    std::vector<short> samples;
    std::vector<unsigned char> mask;
    std::vector<void*> slices;
    std::vector<unsigned char*> masks;
    CVPoint3D<short> seed{0, 0, 0};
};

GrowVolume& SharedVolume()
{
    static GrowVolume volume;
    return volume;
}

void BM_Grow3D_Corbant(benchmark::State& state)
{
    GrowVolume& v = SharedVolume();
    // The array holds only the address of this local, so it must stay in scope for the whole loop.
    SEG_THRESHOLD range{kLow, kHigh};
    CPtrArray thresholds;
    thresholds.Add(&range);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round must start from an empty mask, or it would meet the marks of the round
        // before. The clearing is kept out of the time.
        std::memset(v.mask.data(), 0, v.mask.size());
        state.ResumeTiming();
        count = CVBasicSegment::SegmentGrow3D(v.slices.data(), 1, v.masks.data(), kColumns, kRows, kSlices, &v.seed, 1,
                                              &thresholds, 0x01, 0x80, 0);
        benchmark::DoNotOptimize(count);
    }
    // A count of 1 is no more than the seed itself, so such a run would time almost no work.
    if (count <= 1)
        state.SkipWithError("the seed grew nothing");
    state.counters["voxels"] = count;
}
BENCHMARK(BM_Grow3D_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Label3D_Scipy(benchmark::State& state)
{
    const benchkit::ScratchFolder folder("bench-segmentation-grow");
    const std::string samples = (folder.path() / "volume.i16").string();
    SharedVolume().Write(samples);
    const std::string script = (folder.path() / "label_peer.py").string();
    // The structure of rank 3 and connectivity 1 joins voxels across faces only. label numbers
    // every body in the array, while the grow starts from a single seed.
    std::ofstream(script) << "import sys, time\n"
                             "import numpy as np\n"
                             "from scipy import ndimage\n"
                             "v = np.fromfile(sys.argv[1], dtype='<i2').reshape("
                          << kSlices << ", " << kRows << ", " << kColumns
                          << ")\n"
                             "cross = ndimage.generate_binary_structure(3, 1)\n"
                             "start = time.perf_counter()\n"
                             "ndimage.label((v >= "
                          << kLow << ") & (v <= " << kHigh
                          << "), cross)\n"
                             "print(time.perf_counter() - start)\n";
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + script + "' '" + samples + "'", "scipy did not run");
}
BENCHMARK(BM_Label3D_Scipy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the run with exit code 1 before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string size = std::to_string(kColumns) + " x " + std::to_string(kRows) + " x " + std::to_string(kSlices);
    // The names must match the registered ones with their suffixes: UseRealTime adds "/real_time"
    // and UseManualTime "/manual_time". A fixed iteration count would add its own part to the
    // name, and these strings would have to follow.
    reporter.printRatio("3D seed grow over " + size, "Corbant / scipy label", "BM_Grow3D_Corbant/real_time",
                        "BM_Label3D_Scipy/manual_time", "at most 1");
    benchmark::Shutdown();
    return 0;
}
