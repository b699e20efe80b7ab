// The statistics of a freehand region: the winding-rule pixel set of a 3000-pixel-wide outline on
// a 4096 x 4096 signed 16-bit frame and the minimum, maximum, mean, standard deviation and sum of
// its pixels, beside numpy over a mask that PIL's ImageDraw.polygon draws of the same outline in
// one Python process (mask and statistics timed).
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "Fendrix/VROIRegion.h"
#include "Fendrix/VROIStatistics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kFreehandSide = benchkit::SmokeOr(512, 4096);
const int kFreehandWidth = benchkit::SmokeOr(400, 3000);

struct FreehandFixture {
    benchkit::ScratchFolder folder{"bench-freehand-region"};
    std::vector<std::int16_t> frame;
    std::vector<std::pair<int, int>> outline;
    std::string frameFile;
    std::string script;

    FreehandFixture() : frame(static_cast<size_t>(kFreehandSide) * kFreehandSide)
    {
        std::mt19937 random(91);
        for (auto& v : frame)
            v = static_cast<std::int16_t>(static_cast<int>(random() % 4096) - 1024);
        // A wobbly closed outline, a point every few pixels as a hand draws it.
        const double c = 100 + kFreehandWidth / 2.0;
        const int points = 4000;
        for (int i = 0; i < points; ++i) {
            const double t = 2 * M_PI * i / points;
            const double r = kFreehandWidth / 2.0 * (0.85 + 0.15 * std::sin(7 * t));
            outline.emplace_back(static_cast<int>(c + r * std::cos(t)), static_cast<int>(c + r * std::sin(t)));
        }
        frameFile = (folder.path() / "frame.raw").string();
        std::ofstream(frameFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size() * 2));
        const std::string outlineFile = (folder.path() / "outline.txt").string();
        {
            std::ofstream out(outlineFile);
            for (const auto& p : outline)
                out << p.first << " " << p.second << "\n";
        }
        script = (folder.path() / "peer.py").string();
        std::ofstream(script) << "import sys, time\n"
                                 "import numpy as np\n"
                                 "from PIL import Image, ImageDraw\n"
                                 "side = " << kFreehandSide << "\n"
                                 "a = np.fromfile(sys.argv[1], dtype='<i2').reshape(side, side)\n"
                                 "points = [tuple(map(int, l.split())) for l in open('" << outlineFile << "')]\n"
                                 "start = time.perf_counter()\n"
                                 "image = Image.new('1', (side, side), 0)\n"
                                 "ImageDraw.Draw(image).polygon(points, fill=1)\n"
                                 "s = a[np.asarray(image, dtype=bool)]\n"
                                 "r = (s.min(), s.max(), s.mean(), s.std(ddof=1), s.sum())\n"
                                 "print(time.perf_counter() - start)\n";
    }
};

FreehandFixture& SharedFreehand()
{
    static FreehandFixture fixture;
    return fixture;
}

void BM_FreehandRegion_Fendrix(benchmark::State& state)
{
    FreehandFixture& f = SharedFreehand();
    const CVROIStatistics::Pixels pixels{2, f.frame.data(), kFreehandSide, kFreehandSide, 1};
    CVROIStatistics::Box box{kFreehandSide, kFreehandSide, -1, -1};
    for (const auto& p : f.outline) {
        box.x0 = std::min(box.x0, p.first);
        box.y0 = std::min(box.y0, p.second);
        box.x1 = std::max(box.x1, p.first - 1);
        box.y1 = std::max(box.y1, p.second - 1);
    }
    for (auto _ : state) {
        const CVROIRegion region = CVROIRegion::Polygon(f.outline);
        CVROIStatistics stats;
        stats.Count(pixels, box, CVROIStatistics::Table{}, region, false);
        double values[5] = {static_cast<double>(stats.GetMinimum()), static_cast<double>(stats.GetMaximum()),
                            stats.GetMean(), stats.GetStdDev(), stats.GetSum()};
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_FreehandRegion_Fendrix)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FreehandRegion_Numpy(benchmark::State& state)
{
    FreehandFixture& f = SharedFreehand();
    const std::string command = "/usr/bin/python3 '" + f.script + "' '" + f.frameFile + "'";
    benchkit::RunTimedPeer(state, command, "numpy did not run");
}
BENCHMARK(BM_FreehandRegion_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
