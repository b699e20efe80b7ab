// The first image on screen after the open message, in the real program with its default layout:
// the program under an X server of its own, timed by its driver from the double click on the
// study in the list to the first screen grab in which the first pane shows the image. Three media
// of one study each: a 512 x 512 JPEG lossless CT, a 2500 x 3000 JPEG 2000 CR and a 2500 x 2500
// JPEG-LS lossless CR; beside them dcmj2pnm, gdcmconv --raw and dcmdjpls of the same file as
// whole processes (dcmj2pnm has no JPEG 2000 decoder: the JPEG 2000 CR has gdcmconv alone beside
// it, the JPEG-LS one the toolkit's own decoder).
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace firstscreenbench {

using benchkit::ShellQuoted;

std::string Driver(const std::string& arguments)
{
    return "/usr/bin/python3 " + ShellQuoted(PELIDOR_FIRST_SCREEN_DRIVER) + " " + arguments;
}

// A medium made once a run by the driver, and the compressed file it names.
class Medium {
public:
    explicit Medium(const std::string& kind) : m_folder("first-screen-" + kind)
    {
        const std::string command = Driver("make " + ShellQuoted(m_folder.path().string()) + " " + kind);
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        char line[4096] = {};
        std::string path;
        if (pipe && std::fgets(line, sizeof(line), pipe.get()) != nullptr)
            path = line;
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
            path.pop_back();
        const int status = pipe ? ::pclose(pipe.release()) : -1;
        if (status != 0)
            return;
        m_file = path;
        // One open before the timed ones: the page cache holds the program and the file, and the
        // driver keeps its references, so that each timed probe costs only the grab. The short
        // pass, whose figures are not judged, goes without.
        if (benchkit::SmokeOr(0, 1) != 0 && benchkit::PeerSeconds(open()) < 0)
            m_file.clear();
    }

    bool ready() const { return !m_file.empty(); }
    const std::string& file() const { return m_file; }
    std::string open() const
    {
        return Driver("open " + ShellQuoted(PELIDOR_PROGRAM) + " " + ShellQuoted(m_folder.path().string()));
    }

private:
    benchkit::ScratchFolder m_folder;
    std::string m_file;
};

Medium& TheMedium(const std::string& kind)
{
    static Medium ct("ct");
    static Medium cr("cr");
    if (kind == "ct")
        return ct;
    if (kind == "cr")
        return cr;
    static Medium ls("ls");
    return ls;
}

void Pelidor(benchmark::State& state, const std::string& kind)
{
    const Medium& medium = TheMedium(kind);
    if (!medium.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    benchkit::RunTimedPeer(state, medium.open(), "the program did not show the first image");
}

void Peer(benchmark::State& state, const std::string& kind, const std::string& tool)
{
    const Medium& medium = TheMedium(kind);
    if (!medium.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    benchkit::RunPeerProcess(state, tool + " " + ShellQuoted(medium.file()) + " /dev/null", "the peer did not run");
}

void BM_FirstScreenCt_Pelidor(benchmark::State& state) { Pelidor(state, "ct"); }
void BM_FirstScreenCt_Dcmj2pnm(benchmark::State& state) { Peer(state, "ct", "dcmj2pnm +Wi 1"); }
void BM_FirstScreenCt_Gdcmconv(benchmark::State& state) { Peer(state, "ct", "gdcmconv --raw"); }
void BM_FirstScreenCr_Pelidor(benchmark::State& state) { Pelidor(state, "cr"); }
void BM_FirstScreenCr_Gdcmconv(benchmark::State& state) { Peer(state, "cr", "gdcmconv --raw"); }
void BM_FirstScreenLs_Pelidor(benchmark::State& state)
{
    Pelidor(state, "ls");
}
void BM_FirstScreenLs_Dcmdjpls(benchmark::State& state)
{
    Peer(state, "ls", "dcmdjpls");
}

// Each run of the program starts it and an X server: a few runs give the figure.
const int kRuns = benchkit::SmokeOr(1, 5);
BENCHMARK(BM_FirstScreenCt_Pelidor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_FirstScreenCt_Dcmj2pnm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_FirstScreenCt_Gdcmconv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_FirstScreenCr_Pelidor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_FirstScreenCr_Gdcmconv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_FirstScreenLs_Pelidor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);
BENCHMARK(BM_FirstScreenLs_Dcmdjpls)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

std::string Name(const char* benchmark)
{
    return std::string(benchmark) + "/iterations:" + std::to_string(kRuns) + "/manual_time";
}

} // namespace firstscreenbench

int main(int argc, char** argv)
{
    using firstscreenbench::Name;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The program's time from the double click to the image over the peers' whole processes.
    reporter.printRatio("512 x 512 JPEG lossless CT, first image on screen", "Pelidor / dcmj2pnm",
                        Name("BM_FirstScreenCt_Pelidor"), Name("BM_FirstScreenCt_Dcmj2pnm"), "aim: under 100 ms");
    reporter.printRatio("512 x 512 JPEG lossless CT, first image on screen", "Pelidor / gdcmconv --raw",
                        Name("BM_FirstScreenCt_Pelidor"), Name("BM_FirstScreenCt_Gdcmconv"));
    reporter.printRatio("2500 x 3000 JPEG 2000 CR, first image on screen", "Pelidor / gdcmconv --raw",
                        Name("BM_FirstScreenCr_Pelidor"), Name("BM_FirstScreenCr_Gdcmconv"));
    reporter.printRatio("2500 x 2500 JPEG-LS CR, first image on screen", "Pelidor / dcmdjpls",
                        Name("BM_FirstScreenLs_Pelidor"), Name("BM_FirstScreenLs_Dcmdjpls"));
    benchmark::Shutdown();
    return 0;
}
