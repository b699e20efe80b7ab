// The fusion view's blend: two 512 x 512 8-bit results laid centred on one canvas and mixed at
// 50 %, each byte truncated, as every drag step in fused mode does; beside numpy's same blend of
// the same planes (float weights, truncation) timed inside one Python process.
#include "common/RatioReporter.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/framework/VDib.h"
#include "viewer/viewmodel/SimpleViewPixels.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSize = 512;

simpleview::ResultImage Plane(int seed)
{
    simpleview::ResultImage image;
    image.width = image.height = kSize;
    image.bytesPerPixel = 1;
    image.pixels = std::make_unique<unsigned char[]>(static_cast<size_t>(kSize) * kSize);
    for (size_t n = 0; n < static_cast<size_t>(kSize) * kSize; ++n)
        image.pixels[n] = static_cast<unsigned char>((n * 7 + static_cast<size_t>(seed) * 31 + n / 13) % 256);
    return image;
}

void BM_Fuse_Halvex(benchmark::State& state)
{
    const simpleview::ResultImage a = Plane(1);
    const simpleview::ResultImage b = Plane(2);
    for (auto _ : state) {
        std::unique_ptr<CVDib> fused = simpleview::BlendResults(a, b, 50);
        if (!fused) {
            state.SkipWithError("no blend");
            return;
        }
        benchmark::DoNotOptimize(fused->GetBMPImage());
    }
}
BENCHMARK(BM_Fuse_Halvex)->Unit(benchmark::kMicrosecond)->UseRealTime();

std::string NumpyCommand()
{
    const int rounds = benchkit::SmokeOr(2, 50);
    return "/usr/bin/python3 -c " +
           benchkit::ShellQuoted(
               "import time\nimport numpy as np\nn = np.arange(512 * 512)\n"
               "a = ((n * 7 + 31 + n // 13) % 256).astype(np.uint8).reshape(512, 512)\n"
               "b = ((n * 7 + 62 + n // 13) % 256).astype(np.uint8).reshape(512, 512)\n"
               "r = 0.5\nstart = time.perf_counter()\n"
               "for _ in range(" + std::to_string(rounds) + "):\n"
               "    A = np.zeros((512, 512)); B = np.zeros((512, 512)); A[:, :] = a; B[:, :] = b\n"
               "    out = np.trunc(A * (1 - r) + B * r).astype(np.uint8)\n"
               "print((time.perf_counter() - start) / " + std::to_string(rounds) + ")\n");
}

void BM_Fuse_Numpy(benchmark::State& state)
{
    benchkit::RunTimedPeer(state, NumpyCommand(), "numpy did not run");
}
BENCHMARK(BM_Fuse_Numpy)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Frames per second go as the inverse of the time: a time ratio of at most 1 is a frame-rate
    // ratio of 1 or more.
    reporter.printRatio("one fused frame of two 512 x 512 8-bit results", "Halvex / numpy", "BM_Fuse_Halvex/real_time",
                        "BM_Fuse_Numpy/iterations:5/manual_time", "at most 1");
    benchmark::Shutdown();
    return 0;
}
