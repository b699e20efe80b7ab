// Fifteen time-intensity curves (rectangles and ellipses of about 60 x 60 pixels) over a stack
// of 200 signed CT images of 512 x 512, beside numpy's masked means of the same pixels in one
// Python process (only numpy's work is timed).
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/dialogs/VTICCurveMath.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Smaller sizes serve a smoke pass. The side must stay larger than the region size worked out in
// the fixture, because the region positions are taken modulo the difference.
const int kSide = benchkit::SmokeOr(64, 512);
const int kImages = benchkit::SmokeOr(20, 200);
constexpr int kCurves = 15;

// Holds the image stack and the regions in memory for our side, and the same data as a raw file
// and a script for numpy. Both sides therefore average the same pixels over the same boxes. It is
// built once, outside the timed loops.
struct CurvesFixture {
    benchkit::ScratchFolder folder{"bench-tic-curves"};
    std::vector<std::int16_t> stack;
    std::vector<TICRegion> regions;
    std::string stackFile;
    std::string script;

    // The cast comes first so that the product is formed in size_t. The full stack has 52,428,800
    // samples, about 105 MB.
    CurvesFixture() : stack(static_cast<size_t>(kSide) * kSide * kImages)
    {
        // The fixed seed gives the same images in every run.
        std::mt19937 random(154);
        // Values run from -1024 to 1975. The remainder is made an int before the subtraction,
        // since unsigned arithmetic would wrap instead of going below zero.
        for (auto& v : stack)
            v = static_cast<std::int16_t>(static_cast<int>(random() % 3000) - 1024);
        // Scales the region with the image: 64 pixels for a side of 512, and 7 + 4 = 11 for a side
        // of 64.
        const int size = kSide * 60 / 512 + 4;
        std::ostringstream boxes;
        for (int i = 0; i < kCurves; ++i) {
            TICRegion r;
            // Even curves get kind 16, the full rectangle, and odd ones kind 17, the ellipse
            // inside the box; the script tests for 17 in the same way.
            r.kind = i % 2 == 0 ? 16 : 17;
            // The modulo keeps each box inside the image. With side 512 and size 64, left is at
            // most 447 and the last column at most 510. Curve 5 starts at left 37, top 305.
            const int left = (i * 97) % (kSide - size), top = (i * 61) % (kSide - size);
            r.first = {static_cast<double>(left), static_cast<double>(top)};
            // The second corner is the last pixel inside the region, hence the - 1. The script
            // adds 1 back, because Python ranges leave out their end.
            r.second = {static_cast<double>(left + size - 1), static_cast<double>(top + size - 1)};
            regions.push_back(r);
            boxes << (i ? "," : "") << "(" << r.kind << "," << left << "," << top << "," << left + size - 1 << ","
                  << top + size - 1 << ")";
        }
        stackFile = (folder.path() / "stack.raw").string();
        // Samples are written in the machine's byte order while the script reads little-endian
        // values, so the two agree on a little-endian machine.
        std::ofstream(stackFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(stack.data()), static_cast<std::streamsize>(stack.size() * 2));
        script = (folder.path() / "peer.py").string();
        // Loading the file and building the masks happen before the script's clock starts; only
        // the averaging is timed. The ellipse test uses pixel centers: in a box from 0 to 63 the
        // center is 32 and the radius 32, so the corner pixel gives about 1.94 and is left out,
        // while pixel (0, 31) gives about 0.97 and is kept.
        std::ofstream(script) << "import sys, time\n"
                                 "import numpy as np\n"
                                 "side, images = " << kSide << ", " << kImages << "\n"
                                 "boxes = [" << boxes.str() << "]\n"
                                 "a = np.fromfile(sys.argv[1], dtype='<i2').reshape(images, side, side)\n"
                                 "masks = []\n"
                                 "for k, l, t, r, b in boxes:\n"
                                 "    ys, xs = np.mgrid[t:b + 1, l:r + 1]\n"
                                 "    m = np.ones(ys.shape, bool)\n"
                                 "    if k == 17:\n"
                                 "        cx, cy, rx, ry = (l + r + 1) / 2, (t + b + 1) / 2, (r - l + 1) / 2, (b - t + 1) / 2\n"
                                 "        m = ((xs + 0.5 - cx) / rx) ** 2 + ((ys + 0.5 - cy) / ry) ** 2 <= 1\n"
                                 "    masks.append(m)\n"
                                 "start = time.perf_counter()\n"
                                 "curves = [a[:, t:b + 1, l:r + 1][:, m].mean(axis=1)\n"
                                 "          for (k, l, t, r, b), m in zip(boxes, masks)]\n"
                                 "print(time.perf_counter() - start)\n";
    }
};

CurvesFixture& Shared()
{
    static CurvesFixture fixture;
    return fixture;
}

void BM_TICCurves_Corbant(benchmark::State& state)
{
    CurvesFixture& f = Shared();
    // Allocated once and overwritten for each region, so the loop does not time memory allocation.
    std::vector<double> curve(static_cast<size_t>(kImages));
    for (auto _ : state) {
        for (const TICRegion& region : f.regions) {
            for (int image = 0; image < kImages; ++image) {
                // Points at one image within the stack without copying it. The cast to size_t is
                // made before the multiplication, so the offset is not computed in int.
                const TICPixels pixels{f.stack.data() + static_cast<size_t>(image) * kSide * kSide, kSide, kSide, 16, 1, 1};
                CVTICCurveMath::RegionMean(pixels, region, curve[static_cast<size_t>(image)]);
            }
            // Placed after a whole curve has been written, so the compiler must keep every mean.
            benchmark::DoNotOptimize(curve.data());
        }
    }
}
BENCHMARK(BM_TICCurves_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TICCurves_Numpy(benchmark::State& state)
{
    CurvesFixture& f = Shared();
    // The script prints the seconds of its own loop, and the manual time set in the registration
    // makes those the result, so the start of Python and the reading of the stack are left out.
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + f.script + "' '" + f.stackFile + "'", "numpy did not run");
}
BENCHMARK(BM_TICCurves_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // This main serves HeaderDialogBench.cpp as well. Results are found by full name, so each
    // string needs the suffix that goes with its registration: /real_time or /manual_time.
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ours first, as bench/run reads each pair: our time over the peer's.
    reporter.printRatio("15 curves over 200 CT images of 512 x 512", "Corbant / numpy",
                        "BM_TICCurves_Corbant/real_time", "BM_TICCurves_Numpy/manual_time", "at most 1");
    reporter.printRatio("the header dialog filled for an enhanced MR of 300 frames", "Corbant / DCMTK",
                        "BM_HeaderDialog_Corbant/real_time", "BM_HeaderDialog_DCMTK/real_time", "at most 2");
    benchmark::Shutdown();
    return 0;
}
