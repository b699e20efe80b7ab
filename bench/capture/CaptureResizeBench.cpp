// What a cine recording does with each picture: 200 frames of 1024 x 1024 at 32 bits, rows
// from the bottom, turned into top-down RGB and resampled to 512 x 512, handed to a capture set
// that drops them; beside Pillow doing the same (frombuffer as BGRA, RGB, resize BILINEAR) on
// the same frames in one Python process. A recording keeps pace at 20 fps below 25 ms a frame.
#include "common/RatioReporter.h"
#include "common/TimedPeer.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include "Ostrel/xDcmMaker.h"
#include "api/render2d/VCapturePixels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Times two converters over identical bottom-up BGRA frames and prints the ratio of their times. A
// single fixture, built on first use, holds the frames in memory for the C++ side and writes them,
// with a Python script, to a scratch folder for the peer. Both benchmarks fetch that fixture
// before their measured work, so either can run alone. The main function then looks both results
// up by their full registered names.
constexpr int kSide = 1024;
const int kFrames = benchkit::SmokeOr(20, 200);
// Distinct pictures cycled through the 200 frames, so that the fixture stays small.
constexpr int kDistinct = 4;
constexpr size_t kFrameBytes = static_cast<size_t>(kSide) * kSide * 4;

// The folder is declared first because the constructor body builds both file paths from it.
struct CaptureFixture {
    benchkit::ScratchFolder folder{"bench-capture-resize"};
    std::vector<std::vector<unsigned char>> frames;
    std::string framesFile;
    std::string script;

    CaptureFixture()
    {
        std::mt19937 random(3);
        framesFile = (folder.path() / "frames.bgra").string();
        std::ofstream out(framesFile, std::ios::binary);
        for (int f = 0; f < kDistinct; ++f) {
            std::vector<unsigned char> frame(kFrameBytes);
            // The four bytes of a pixel share a diagonal ramp and differ by noise of 0 to 15. For
            // i = 4100 and f = 2 the column is 1, the row 1 and the shift 80, so the byte is 82
            // plus noise; the mask wraps sums above 255.
            for (size_t i = 0; i < frame.size(); ++i)
                frame[i] = static_cast<unsigned char>((i / 4 % kSide + i / (4 * kSide) + f * 40 + random() % 16) & 0xFF);
            // Written before the move below, which gives the buffer away.
            out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
            frames.push_back(std::move(frame));
        }
        script = (folder.path() / "peer.py").string();
        // Side and distinct are literals here and have to change with kSide and kDistinct; only
        // the count is filled in. The clock starts after the import and the file read, so the
        // printed seconds cover the conversions alone.
        std::ofstream(script) << "import sys, time\n"
                                 "from PIL import Image\n"
                                 "side, distinct, count = 1024, 4, " << kFrames << "\n"
                                 "data = open(sys.argv[1], 'rb').read()\n"
                                 "frames = [data[i * side * side * 4:(i + 1) * side * side * 4] for i in range(distinct)]\n"
                                 "start = time.perf_counter()\n"
                                 "for k in range(count):\n"
                                 "    image = Image.frombuffer('RGBA', (side, side), frames[k % distinct], 'raw', 'BGRA', 0, -1)\n"
                                 "    image.convert('RGB').resize((512, 512), Image.BILINEAR)\n"
                                 "print(time.perf_counter() - start)\n";
    }
};

CaptureFixture& Shared()
{
    static CaptureFixture fixture;
    return fixture;
}

// A capture set that takes each frame and keeps nothing.
class DroppingSet {
public:
    virtual ~DroppingSet() = default;
    virtual int Add(const _FRAME_INFO& info, const std::vector<unsigned char>& pixels)
    {
        benchmark::DoNotOptimize(pixels.data());
        return info.nColumns > 0 ? 1 : 0;
    }
};

void BM_CaptureFrames_Corbant(benchmark::State& state)
{
    CaptureFixture& f = Shared();
    auto set = std::make_unique<DroppingSet>();
    for (auto _ : state) {
        for (int k = 0; k < kFrames; ++k) {
            _FRAME_INFO info;
            std::vector<unsigned char> pixels;
            // The chain stops at the first failure, so FitTo512 sees only converted pixels and Add
            // only fitted ones. A source row is 4096 bytes; k = 5 takes picture 1.
            if (!CVCapturePixels::Convert(f.frames[static_cast<size_t>(k % kDistinct)].data(), kSide, kSide, 32,
                                          kSide * 4, info, pixels) ||
                !CVCapturePixels::FitTo512(info, pixels) || set->Add(info, pixels) == 0) {
                state.SkipWithError("a frame was not converted");
                return;
            }
        }
    }
    // Total frames over elapsed time, inverted: 200 frames in 4 s are 50 a second, so 0.02 s, or
    // 20 ms, a frame.
    state.counters["ms_per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_CaptureFrames_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureFrames_Pillow(benchmark::State& state)
{
    CaptureFixture& f = Shared();
    const std::string command = "/usr/bin/python3 '" + f.script + "' '" + f.framesFile + "'";
    benchkit::RunTimedPeer(state, command, "Pillow did not run");
}
BENCHMARK(BM_CaptureFrames_Pillow)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime and UseManualTime add the suffixes to these names; changing either registration
    // means changing its name here.
    reporter.printRatio(std::to_string(kFrames) + " frames 1024 x 1024 to 512 x 512 RGB", "Corbant / Pillow",
                        "BM_CaptureFrames_Corbant/real_time", "BM_CaptureFrames_Pillow/manual_time",
                        "at most 0.67, and under 5000 ms (25 ms a frame)");
    benchmark::Shutdown();
    return 0;
}
