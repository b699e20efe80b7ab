// How the opening of one CT series grows with its size, in the real program with its default
// layout (driven under an X server of its own by growth_driver.py): the first image on screen
// after the double click for media of 100, 3,200 and 6,400 native 512 x 512 images, and the whole
// series in memory for 100 and 3,200; the first image beside dcmj2pnm's whole process rendering the first
// file, the series beside one read of the same files from the page cache (the pace of the disc
// when nothing waits for it); and the memory an image takes beyond its pixels at 3,200 and
// 6,400 images.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace growthbench {

using benchkit::ShellQuoted;

std::string Driver(const std::string& arguments)
{
    return "/usr/bin/python3 " + ShellQuoted(PELIDOR_GROWTH_DRIVER) + " " + arguments;
}

// The short pass makes media of a few images: its figures are not judged.
const int kSmall = benchkit::SmokeOr(2, 100);
const int kLarge = benchkit::SmokeOr(4, 3200);
// The memory an image takes is read at the large size and at twice it.
const int kHuge = benchkit::SmokeOr(6, 6400);

// A medium made once a run by the driver.
class Medium {
public:
    explicit Medium(int images) : m_folder("growth-" + std::to_string(images))
    {
        const std::string command =
            Driver("make " + ShellQuoted(m_folder.path().string()) + " " + std::to_string(images)) + " >/dev/null";
        m_ready = std::system(command.c_str()) == 0;
        // One open before the timed ones, so that the page cache holds the program and the files;
        // the short pass goes without.
        if (m_ready && benchkit::SmokeOr(0, 1) != 0)
            m_ready = benchkit::PeerSeconds(run("first")) >= 0;
    }

    bool ready() const { return m_ready; }
    std::string run(const std::string& mode) const
    {
        return Driver(mode + " " + ShellQuoted(PELIDOR_PROGRAM) + " " + ShellQuoted(m_folder.path().string()));
    }
    std::string read() const { return Driver("read " + ShellQuoted(m_folder.path().string())); }
    // The toolkit's renderer on the series' first file, as a whole process.
    std::string render() const
    {
        const std::string first = (m_folder.path() / "medium" / "DICOM" / "S1" / "I1").string();
        return "dcmj2pnm " + ShellQuoted(first) + " " + ShellQuoted((m_folder.path() / "first.pgm").string());
    }

private:
    benchkit::ScratchFolder m_folder;
    bool m_ready = false;
};

Medium& TheMedium(int images)
{
    static Medium small(kSmall);
    static Medium large(kLarge);
    if (images == kSmall)
        return small;
    if (images == kLarge)
        return large;
    // Made only when its benchmark runs.
    static Medium huge(kHuge);
    return huge;
}

void Timed(benchmark::State& state, int images, const std::string& mode, const char* failure)
{
    const Medium& medium = TheMedium(images);
    if (!medium.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    benchkit::RunTimedPeer(state, mode == "read" ? medium.read() : medium.run(mode), failure);
}

void BM_GrowthSmallFirstImage_Pelidor(benchmark::State& state)
{
    Timed(state, kSmall, "first", "the program did not show the first image");
}
void BM_GrowthLargeFirstImage_Pelidor(benchmark::State& state)
{
    Timed(state, kLarge, "first", "the program did not show the first image");
}
void BM_GrowthHugeFirstImage_Pelidor(benchmark::State& state)
{
    Timed(state, kHuge, "first", "the program did not show the first image");
}
void Rendered(benchmark::State& state, int images)
{
    const Medium& medium = TheMedium(images);
    if (!medium.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    benchkit::RunPeerProcess(state, medium.render(), "dcmj2pnm did not render the first file");
}

void BM_GrowthSmallFirstFile_Dcmj2pnm(benchmark::State& state)
{
    Rendered(state, kSmall);
}
void BM_GrowthLargeFirstFile_Dcmj2pnm(benchmark::State& state)
{
    Rendered(state, kLarge);
}
void BM_GrowthHugeFirstFile_Dcmj2pnm(benchmark::State& state)
{
    Rendered(state, kHuge);
}
void BM_GrowthSmallInMemory_Pelidor(benchmark::State& state)
{
    Timed(state, kSmall, "memory", "the series did not come into memory");
}
// The worker's 1 ms pause after each order that read sets a floor of about 1.1 ms an image;
// the series may take at most 1.25.
constexpr double kPauseFloorMs = 1.1;
constexpr double kSeriesAimMs = 1.25;

void BM_GrowthLargeInMemory_Pelidor(benchmark::State& state)
{
    const Medium& medium = TheMedium(kLarge);
    if (!medium.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    std::vector<double> perImage;
    for (auto _ : state) {
        const double seconds = benchkit::PeerSeconds(medium.run("memory"));
        if (seconds < 0) {
            state.SkipWithError("the series did not come into memory");
            return;
        }
        state.SetIterationTime(seconds);
        perImage.push_back(seconds * 1000.0 / kLarge);
    }
    state.counters["per_image_ms"] = benchkit::Median(perImage);
    state.counters["floor_ms"] = kPauseFloorMs;
    state.counters["aim_ms"] = kSeriesAimMs;
}
void BM_GrowthSmallPageCacheRead(benchmark::State& state)
{
    Timed(state, kSmall, "read", "the files were not read");
}
void BM_GrowthLargePageCacheRead(benchmark::State& state)
{
    Timed(state, kLarge, "read", "the files were not read");
}

// What each image beyond the small medium's adds to the program's resident memory outside the
// frame pool (the records, headers and views of the series, not its pixels), in KB, against the
// 8 KB it may take: both media opened in turn each iteration, each read once its resident size
// has settled, the figure their median.
constexpr double kResidentLimitKB = 8.0;

void ResidentPerImage(benchmark::State& state, int images)
{
    const Medium& small = TheMedium(kSmall);
    const Medium& large = TheMedium(images);
    if (!small.ready() || !large.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    std::vector<double> perImage;
    for (auto _ : state) {
        // The driver prints the bytes where it prints seconds for the timed modes.
        const double smallBytes = benchkit::PeerSeconds(small.run("resident"));
        const double largeBytes = benchkit::PeerSeconds(large.run("resident"));
        if (smallBytes < 0 || largeBytes < 0) {
            state.SkipWithError("the series did not come into memory");
            return;
        }
        perImage.push_back((largeBytes - smallBytes) / 1024.0 / (images - kSmall));
        state.SetIterationTime(1.0);
    }
    state.counters["resident_per_image_KB"] = benchkit::Median(perImage);
    state.counters["limit_KB"] = kResidentLimitKB;
}

void BM_GrowthResidentPerImage_Pelidor(benchmark::State& state)
{
    ResidentPerImage(state, kLarge);
}
void BM_GrowthHugeResidentPerImage_Pelidor(benchmark::State& state)
{
    ResidentPerImage(state, kHuge);
}

// Each run of the program starts it and an X server: a few runs give the figure.
const int kRuns = benchkit::SmokeOr(1, 3);
BENCHMARK(BM_GrowthSmallFirstImage_Pelidor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_GrowthSmallFirstFile_Dcmj2pnm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_GrowthSmallInMemory_Pelidor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_GrowthSmallPageCacheRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

// The large medium's benchmarks are registered by main: the short pass among the tests runs only
// the benchmarks its filter names (the BENCHMARK lines above), and each of these starts the program.
void RegisterLarge()
{
    for (const auto& [name, function] :
         {std::pair{"BM_GrowthLargeFirstImage_Pelidor", &BM_GrowthLargeFirstImage_Pelidor},
          std::pair{"BM_GrowthLargeFirstFile_Dcmj2pnm", &BM_GrowthLargeFirstFile_Dcmj2pnm},
          std::pair{"BM_GrowthLargeInMemory_Pelidor", &BM_GrowthLargeInMemory_Pelidor},
          std::pair{"BM_GrowthLargePageCacheRead", &BM_GrowthLargePageCacheRead},
          std::pair{"BM_GrowthHugeFirstImage_Pelidor", &BM_GrowthHugeFirstImage_Pelidor},
          std::pair{"BM_GrowthHugeFirstFile_Dcmj2pnm", &BM_GrowthHugeFirstFile_Dcmj2pnm}})
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
    for (const auto& [name, function] :
         {std::pair{"BM_GrowthResidentPerImage_Pelidor", &BM_GrowthResidentPerImage_Pelidor},
          std::pair{"BM_GrowthHugeResidentPerImage_Pelidor", &BM_GrowthHugeResidentPerImage_Pelidor}})
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
}

std::string Name(const char* benchmark)
{
    return std::string(benchmark) + "/iterations:" + std::to_string(kRuns) + "/manual_time";
}

// What each image beyond the small medium adds to the first image (at the large size and at twice
// it), and the large series' time in memory an image against the worker's floor of a 1 ms pause
// between its orders.
void PrintGrowth(const benchkit::RatioReporter& reporter)
{
    const auto small = reporter.time(Name("BM_GrowthSmallFirstImage_Pelidor"));
    for (const auto& [images, benchmark] :
         {std::pair{kLarge, "BM_GrowthLargeFirstImage_Pelidor"}, std::pair{kHuge, "BM_GrowthHugeFirstImage_Pelidor"}})
        if (const auto grown = reporter.time(Name(benchmark)); small && grown)
            std::printf("first image's growth to %d images: %.1f us an image (aim: at most 80)\n", images,
                        (*grown - *small) * 1000.0 / (images - kSmall));
    if (const auto memory = reporter.time(Name("BM_GrowthLargeInMemory_Pelidor")))
        std::printf("%d native images in memory: %.3f ms an image (aim: at most 1.25, the pauses' floor 1.1)\n", kLarge,
                    *memory / kLarge);
}

} // namespace growthbench

int main(int argc, char** argv)
{
    using growthbench::Name;
    growthbench::RegisterLarge();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string small = std::to_string(growthbench::kSmall);
    const std::string large = std::to_string(growthbench::kLarge);
    const std::string huge = std::to_string(growthbench::kHuge);
    // Ours first, as bench/run reads each pair: our time over the peer's.
    // The aim: 100 ms for a small series, and at most 80 us more for each image beyond it.
    const struct {
        std::string size;
        const char* prefix;
        const char* aim;
    } firsts[] = {{small, "BM_GrowthSmall", "aim: under 100 ms"},
                  {large, "BM_GrowthLarge", "aim: at most 0.3 s"},
                  {huge, "BM_GrowthHuge", "aim: at most 0.55 s"}};
    for (const auto& first : firsts)
        reporter.printRatio("first image on screen, " + first.size + " images",
                            "Pelidor / dcmj2pnm's whole process on the first file",
                            Name((std::string(first.prefix) + "FirstImage_Pelidor").c_str()),
                            Name((std::string(first.prefix) + "FirstFile_Dcmj2pnm").c_str()), first.aim);
    growthbench::PrintGrowth(reporter);
    reporter.printRatio(small + " native images in memory", "Pelidor / page-cache read",
                        Name("BM_GrowthSmallInMemory_Pelidor"), Name("BM_GrowthSmallPageCacheRead"));
    reporter.printRatio(large + " native images in memory", "Pelidor / page-cache read",
                        Name("BM_GrowthLargeInMemory_Pelidor"), Name("BM_GrowthLargePageCacheRead"), "aim: at most 8");
    benchmark::Shutdown();
    return 0;
}
