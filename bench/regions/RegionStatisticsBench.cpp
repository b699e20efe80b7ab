// The statistics of a rectangle region: minimum, maximum, mean, standard deviation and sum of a
// 3000 x 3000 box of a 4096 x 4096 signed 16-bit frame, beside numpy's min, max, mean, std and
// sum of the same slice in one Python process (only numpy's work is timed).
#include "common/RatioReporter.h"
#include "common/TimedPeer.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include "Fendrix/VROIStatistics.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const int kSide = benchkit::SmokeOr(512, 4096);
const int kBox = benchkit::SmokeOr(400, 3000);

struct RegionFixture {
    benchkit::ScratchFolder folder{"bench-region-statistics"};
    std::vector<std::int16_t> frame;
    std::string frameFile;
    std::string script;

    RegionFixture() : frame(static_cast<size_t>(kSide) * kSide)
    {
        std::mt19937 random(36);
        for (auto& v : frame)
            v = static_cast<std::int16_t>(static_cast<int>(random() % 4096) - 1024);
        frameFile = (folder.path() / "frame.raw").string();
        std::ofstream(frameFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size() * 2));
        script = (folder.path() / "peer.py").string();
        std::ofstream(script) << "import sys, time\n"
                                 "import numpy as np\n"
                                 "side, box = " << kSide << ", " << kBox << "\n"
                                 "a = np.fromfile(sys.argv[1], dtype='<i2').reshape(side, side)\n"
                                 "start = time.perf_counter()\n"
                                 "s = a[100:100 + box, 200:200 + box]\n"
                                 "r = (s.min(), s.max(), s.mean(), s.std(ddof=1), s.sum())\n"
                                 "print(time.perf_counter() - start)\n";
    }
};

RegionFixture& Shared()
{
    static RegionFixture fixture;
    return fixture;
}

void BM_RegionStatistics_Fendrix(benchmark::State& state)
{
    RegionFixture& f = Shared();
    const CVROIStatistics::Pixels pixels{2, f.frame.data(), kSide, kSide, 1};
    const CVROIStatistics::Box box{200, 100, 200 + kBox - 1, 100 + kBox - 1};
    for (auto _ : state) {
        CVROIStatistics stats;
        stats.Count(pixels, box, CVROIStatistics::Table{}, nullptr, nullptr, false);
        double values[5] = {static_cast<double>(stats.GetMinimum()), static_cast<double>(stats.GetMaximum()),
                            stats.GetMean(), stats.GetStdDev(), stats.GetSum()};
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_RegionStatistics_Fendrix)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegionStatistics_Numpy(benchmark::State& state)
{
    RegionFixture& f = Shared();
    const std::string command = "/usr/bin/python3 '" + f.script + "' '" + f.frameFile + "'";
    benchkit::RunTimedPeer(state, command, "numpy did not run");
}
BENCHMARK(BM_RegionStatistics_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // numpy / Fendrix at least 0.5: Fendrix / numpy at most 2.
    reporter.printRatio("statistics of a 3000 x 3000 box of a 4096 x 4096 16-bit frame", "Fendrix / numpy",
                        "BM_RegionStatistics_Fendrix/real_time", "BM_RegionStatistics_Numpy/manual_time",
                        "at most 2");
    reporter.printRatio("statistics of a 3000-pixel-wide freehand outline on a 4096 x 4096 16-bit frame",
                        "Fendrix / numpy", "BM_FreehandRegion_Fendrix/real_time",
                        "BM_FreehandRegion_Numpy/manual_time", "at most 1");
    benchmark::Shutdown();
    return 0;
}
