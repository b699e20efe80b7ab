// A 12-lead ECG of a hundred thousand and of a million tiny private elements, of a million under
// 20,000 creators and of two million public elements in one item read and listed by the waveform
// viewer's reader, and one whose content is nested a thousand levels deep refused by it, each
// beside DCMTK's dcmdump reading the same file in the same run, in time and in peak memory.
#include "waveform/HeavyEcgPeak.h"

#include "common/HeavyFiles.h"
#include "common/PeakMemory.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "Kestrin/JqEcgDoc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The heavy ECGs, by the index the benchmarks take.
enum HeavyEcgKind { kHundredThousand, kMillion, kThousandDeep, kCreators, kPublic, kKinds };

struct HeavyEcg {
    benchkit::ScratchFolder folder{"bench-heavy-ecg"};
    std::string paths[kKinds];
    bool made = false;

    HeavyEcg()
    {
        const std::string command = "/usr/bin/python3 " + benchkit::ShellQuoted(KESTRIN_FIXTURE_SCRIPT) + " " +
                                    benchkit::ShellQuoted(folder.path().string()) + " > /dev/null 2>&1";
        const char* names[kKinds] = {"many100k.dcm", "many1m.dcm", "deep1000.dcm", "creators1m.dcm", "public2m.dcm"};
        for (int i = 0; i < kKinds; ++i)
            paths[i] = (folder.path() / names[i]).string();
        const std::string ecg = (folder.path() / "ecg12.dcm").string();
        made = std::system(command.c_str()) == 0 &&
               benchkit::AddManyElements(ecg, paths[kHundredThousand], benchkit::SmokeOr(1000, 100000)) &&
               benchkit::AddManyElements(ecg, paths[kMillion], benchkit::SmokeOr(10000, 1000000)) &&
               benchkit::AddDeepContent(ecg, paths[kThousandDeep], 1000) &&
               benchkit::AddHeavy("creators", ecg, paths[kCreators], benchkit::SmokeOr(10000, 1000000)) &&
               benchkit::AddHeavy("public", ecg, paths[kPublic], benchkit::SmokeOr(20000, 2000000));
    }
};

const HeavyEcg& Heavy()
{
    static HeavyEcg ecg;
    return ecg;
}

void BM_HeavyEcg_Dcmdump(benchmark::State& state)
{
    if (!Heavy().made) {
        state.SkipWithError("the heavy ECG could not be made");
        return;
    }
    benchkit::RunPeerProcess(state,
                             "dcmdump " + benchkit::ShellQuoted(Heavy().paths[state.range(0)]) + " > /dev/null 2>&1",
                             "dcmdump did not read the file");
}

// The waveform viewer's read and listing: the many-element ECGs are read whole, the deep one is
// refused; false when it read otherwise.
bool ReadAsItShould(int kind, const std::string& path)
{
    const std::wstring name(path.begin(), path.end());
    CJqEcgDoc doc;
    const bool read = doc.ReadWaveformFile(name.c_str()) != FALSE;
    benchmark::DoNotOptimize(doc.m_nChannels);
    doc.OnCloseDocument();
    return read != (kind == kThousandDeep);
}

std::map<int, std::pair<double, double>>& heavyEcgPeaks()
{
    static std::map<int, std::pair<double, double>> figures;
    return figures;
}

// The many-element ECGs are read whole; the deep one is refused.
void BM_HeavyEcg_WaveformViewer(benchmark::State& state)
{
    if (!Heavy().made) {
        state.SkipWithError("the heavy ECG could not be made");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    const std::string& path = Heavy().paths[kind];
    for (auto _ : state)
        if (!ReadAsItShould(kind, path))
            state.SkipWithError("the waveform viewer did not read the file as it should");
}

// One read in a process of its own: its peak resident memory beside dcmdump's on the file.
void BM_HeavyEcg_PeakMemory(benchmark::State& state)
{
    if (!Heavy().made) {
        state.SkipWithError("the heavy ECG could not be made");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    double ours = -1;
    double peer = -1;
    for (auto _ : state) {
        peer = benchkit::PeakMegabytesOfCommand("dcmdump " + benchkit::ShellQuoted(Heavy().paths[kind]));
        ours = benchkit::PeakMegabytesOfThisProgram("--heavy-ecg-peak-of " + std::to_string(kind) + " " +
                                                    benchkit::ShellQuoted(Heavy().paths[kind]));
    }
    if (ours < 0 || peer < 0) {
        state.SkipWithError("a reader did not run to its end");
        return;
    }
    state.counters["MB"] = ours;
    state.counters["dcmdump_MB"] = peer;
    heavyEcgPeaks()[kind] = {ours, peer};
}

BENCHMARK(BM_HeavyEcg_Dcmdump)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HeavyEcg_WaveformViewer)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyEcg_PeakMemory)->DenseRange(0, kKinds - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

bool RunHeavyEcgPeakChild(int argc, char** argv, int& status)
{
    if (argc != 4 || std::string(argv[1]) != "--heavy-ecg-peak-of")
        return false;
    status = ReadAsItShould(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    return true;
}

void PrintHeavyEcgPeaks()
{
    const char* what[kKinds] = {"an ECG of a hundred thousand tiny elements", "an ECG of a million tiny elements",
                                "an ECG nested a thousand levels deep",
                                "an ECG of a million tiny elements under 20,000 creators",
                                "an ECG of two million public elements in one item"};
    for (const auto& [kind, figures] : heavyEcgPeaks())
        std::printf("%s, peak memory: waveform viewer %.1f MB, dcmdump %.1f MB: dcmdump / ours = %.2f (aim: ours "
                    "under 600 MB)\n",
                    what[kind], figures.first, figures.second, figures.second / figures.first);
}
