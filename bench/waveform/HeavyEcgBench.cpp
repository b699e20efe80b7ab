// A 12-lead ECG of a million tiny private elements read and listed by the waveform viewer's
// reader, beside DCMTK's dcmdump reading the same file in the same run.
#include "common/HeavyFiles.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "Kestrin/JqEcgDoc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

struct HeavyEcg {
    benchkit::ScratchFolder folder{"bench-heavy-ecg"};
    std::string path;
    bool made = false;

    HeavyEcg()
    {
        const std::string command = "/usr/bin/python3 " + benchkit::ShellQuoted(KESTRIN_FIXTURE_SCRIPT) + " " +
                                    benchkit::ShellQuoted(folder.path().string()) + " > /dev/null 2>&1";
        path = (folder.path() / "heavy.dcm").string();
        made = std::system(command.c_str()) == 0 &&
               benchkit::AddManyElements((folder.path() / "ecg12.dcm").string(), path,
                                         benchkit::SmokeOr(10000, 1000000));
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
    benchkit::RunPeerProcess(state, "dcmdump " + benchkit::ShellQuoted(Heavy().path) + " > /dev/null 2>&1",
                             "dcmdump did not read the file");
}

void BM_HeavyEcg_WaveformViewer(benchmark::State& state)
{
    if (!Heavy().made) {
        state.SkipWithError("the heavy ECG could not be made");
        return;
    }
    const std::wstring name(Heavy().path.begin(), Heavy().path.end());
    for (auto _ : state) {
        CJqEcgDoc doc;
        if (!doc.ReadWaveformFile(name.c_str()))
            state.SkipWithError("the waveform viewer could not read the file");
        benchmark::DoNotOptimize(doc.m_nChannels);
        doc.OnCloseDocument();
    }
}

BENCHMARK(BM_HeavyEcg_Dcmdump)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HeavyEcg_WaveformViewer)->Unit(benchmark::kMillisecond);

} // namespace
