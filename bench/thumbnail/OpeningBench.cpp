// Opening a study of 10 CT series of 100 images each, to the thumbnail bar's first page drawn:
// the real program under an X server of its own, timed by its driver from the double click in
// the study list to the first screen grab in which every cell shows its series' thumbnail image;
// beside dcmj2pnm scaling the same 10 thumbnail images to 100 pixels, one process each.
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace openingbench {

// The short pass keeps more series than the four panes of the default layout: the bar frames
// the thumbnails of shown series, and the probes find the picture's width from an unframed one.
const int kSeries = benchkit::SmokeOr(5, 10);
const int kImages = benchkit::SmokeOr(4, 100);

std::string Driver(const std::string& arguments)
{
    return "/usr/bin/python3 " + benchkit::ShellQuoted(PELIDOR_OPENING_DRIVER) + " " + arguments;
}

// The medium, made once a run by the driver, and the thumbnail image of each series it names.
struct Medium {
    benchkit::ScratchFolder folder{"thumbnail-opening"};
    std::vector<std::string> thumbnails;

    Medium()
    {
        const std::string command = Driver("make " + benchkit::ShellQuoted(folder.path().string()) + " " + std::to_string(kSeries) +
                                           " " + std::to_string(kImages));
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        char line[4096] = {};
        while (pipe && std::fgets(line, sizeof(line), pipe.get()) != nullptr) {
            std::string path(line);
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
                path.pop_back();
            if (!path.empty())
                thumbnails.push_back(path);
        }
        const int status = pipe ? ::pclose(pipe.release()) : -1;
        if (status != 0 || static_cast<int>(thumbnails.size()) != kSeries)
            thumbnails.clear();
    }
    bool ready() const { return !thumbnails.empty(); }
};

Medium& TheMedium()
{
    static Medium medium;
    return medium;
}

void BM_OpenFirstPage_Pelidor(benchmark::State& state)
{
    Medium& medium = TheMedium();
    if (!medium.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    benchkit::RunTimedPeer(state, Driver("open " + benchkit::ShellQuoted(PELIDOR_PROGRAM) + " " + benchkit::ShellQuoted(medium.folder.path().string())),
                           "the program did not draw the first page of thumbnails");
}

void BM_OpenFirstPage_Dcmj2pnm(benchmark::State& state)
{
    Medium& medium = TheMedium();
    if (!medium.ready()) {
        state.SkipWithError("the medium was not made");
        return;
    }
    std::string command = "true";
    for (size_t i = 0; i < medium.thumbnails.size(); ++i) {
        const std::string out = (medium.folder.path() / ("peer" + std::to_string(i) + ".pgm")).string();
        command += " && dcmj2pnm +Wi 1 --scale-x-size 100 " + benchkit::ShellQuoted(medium.thumbnails[i]) + " " + benchkit::ShellQuoted(out);
    }
    benchkit::RunPeerProcess(state, command, "dcmj2pnm did not run");
}

// Each run starts the program and an X server: a few runs give the figure.
BENCHMARK(BM_OpenFirstPage_Pelidor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 5));
BENCHMARK(BM_OpenFirstPage_Dcmj2pnm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 5));

} // namespace openingbench
