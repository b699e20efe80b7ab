// A 12-lead ECG of a hundred thousand and of a million tiny private elements read and listed by
// the waveform viewer's reader, and one whose content is nested a thousand levels deep refused
// by it, each beside DCMTK's dcmdump reading the same file in the same run.
#include "common/HeavyFiles.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "Kestrin/JqEcgDoc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The heavy ECGs, by the index the benchmarks take.
enum HeavyEcgKind { kHundredThousand, kMillion, kThousandDeep, kKinds };

struct HeavyEcg {
    benchkit::ScratchFolder folder{"bench-heavy-ecg"};
    std::string paths[kKinds];
    bool made = false;

    HeavyEcg()
    {
        const std::string command = "/usr/bin/python3 " + benchkit::ShellQuoted(KESTRIN_FIXTURE_SCRIPT) + " " +
                                    benchkit::ShellQuoted(folder.path().string()) + " > /dev/null 2>&1";
        const char* names[kKinds] = {"many100k.dcm", "many1m.dcm", "deep1000.dcm"};
        for (int i = 0; i < kKinds; ++i)
            paths[i] = (folder.path() / names[i]).string();
        const std::string ecg = (folder.path() / "ecg12.dcm").string();
        made = std::system(command.c_str()) == 0 &&
               benchkit::AddManyElements(ecg, paths[kHundredThousand], benchkit::SmokeOr(1000, 100000)) &&
               benchkit::AddManyElements(ecg, paths[kMillion], benchkit::SmokeOr(10000, 1000000)) &&
               benchkit::AddDeepContent(ecg, paths[kThousandDeep], 1000);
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

// The many-element ECGs are read whole; the deep one is refused.
void BM_HeavyEcg_WaveformViewer(benchmark::State& state)
{
    if (!Heavy().made) {
        state.SkipWithError("the heavy ECG could not be made");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    const std::string& path = Heavy().paths[kind];
    const std::wstring name(path.begin(), path.end());
    for (auto _ : state) {
        CJqEcgDoc doc;
        const bool read = doc.ReadWaveformFile(name.c_str()) != FALSE;
        if (read == (kind == kThousandDeep))
            state.SkipWithError("the waveform viewer did not read the file as it should");
        benchmark::DoNotOptimize(doc.m_nChannels);
        doc.OnCloseDocument();
    }
}

BENCHMARK(BM_HeavyEcg_Dcmdump)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HeavyEcg_WaveformViewer)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);

} // namespace
