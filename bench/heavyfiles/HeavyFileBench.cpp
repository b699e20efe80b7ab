// Reports of a hundred thousand and a million tiny private elements, of a million under 20,000
// creators, of a hundred thousand sibling content items and of a million empty pixel fragments,
// and ones whose content is nested a thousand and ten thousand levels deep, read by the
// programs' readers, each beside DCMTK's dcmdump reading the same file in the same run, in time
// and in peak memory: the viewer's header read (the file object up to the pixel data; the deep
// files refused for their depth) and the report manager's read and checks (which open the
// smaller report and refuse the larger ones as larger than any report, the deep ones for their
// depth). dcmdump itself runs out of stack on the file ten thousand deep: its time and memory on
// the file a thousand deep stand beside ours there.
#include "Torvel/TorvelApp.h"
#include "Torvel/TorvelDoc.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "ui/MessageBoxAnswers.h"

#include "common/HeavyFiles.h"
#include "common/PeakMemory.h"
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// The heavy reports, by the index the benchmarks take; made once per run.
enum HeavyKind { kHundredThousand, kMillion, kThousandDeep, kTenThousandDeep, kWide, kCreators, kFragments, kKinds };

bool Deep(int kind)
{
    return kind == kThousandDeep || kind == kTenThousandDeep;
}

// The file dcmdump reads beside ours: the one ten thousand deep crashes it.
int PeerKind(int kind)
{
    return kind == kTenThousandDeep ? kThousandDeep : kind;
}

class HeavyFiles {
public:
    HeavyFiles() : m_folder("pelidor_bench_heavy_")
    {
        const std::string base = (m_folder.path() / "base.dcm").string();
        const char* names[kKinds] = {"many100k.dcm", "many1m.dcm",     "deep1000.dcm",   "deep10000.dcm",
                                     "wide100k.dcm", "creators1m.dcm", "fragments1m.dcm"};
        for (int i = 0; i < kKinds; ++i)
            m_reports[i] = (m_folder.path() / names[i]).string();
        m_made = benchkit::MakeBaseReport(base) &&
                 benchkit::AddManyElements(base, m_reports[kHundredThousand], benchkit::SmokeOr(1000, 100000)) &&
                 benchkit::AddManyElements(base, m_reports[kMillion], benchkit::SmokeOr(10000, 1000000)) &&
                 benchkit::AddDeepContent(base, m_reports[kThousandDeep], 1000) &&
                 benchkit::AddDeepContent(base, m_reports[kTenThousandDeep], 10000) &&
                 benchkit::AddHeavy("wide", base, m_reports[kWide], benchkit::SmokeOr(1000, 100000)) &&
                 benchkit::AddHeavy("creators", base, m_reports[kCreators], benchkit::SmokeOr(10000, 1000000)) &&
                 benchkit::AddHeavy("fragments", base, m_reports[kFragments], benchkit::SmokeOr(10000, 1000000));
    }
    bool made() const { return m_made; }
    const std::string& report(int kind) const { return m_reports[kind]; }

private:
    benchkit::ScratchFolder m_folder;
    std::string m_reports[kKinds];
    bool m_made = false;
};

const HeavyFiles& heavyFiles()
{
    static HeavyFiles files;
    return files;
}

std::string DcmdumpOf(int kind)
{
    return "dcmdump " + benchkit::ShellQuoted(heavyFiles().report(kind)) + " > /dev/null 2>&1";
}

void BM_Heavy_Dcmdump(benchmark::State& state)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    benchkit::RunPeerProcess(state, DcmdumpOf(PeerKind(static_cast<int>(state.range(0)))),
                             "dcmdump did not read the file");
}

// The viewer's header read of the file: the many-element reports are read whole, the deep ones
// refused for their depth; false when it read otherwise.
bool ReadViewerHeader(CDcmApp& app, int kind, const std::string& path)
{
    CDcmObject object;
    long offset = 0;
    const CString name(path.c_str());
    const bool read =
        object.Open(name) == DCM_SUCCESS && object.ReadFileUptoTag(app, 0x7FE0000F, &offset) == DCM_SUCCESS;
    return read != Deep(kind) && (read || object.GetStatus() == MC_NESTING_TOO_DEEP);
}

void BM_Heavy_ViewerHeader(benchmark::State& state)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    CDcmApp::DcmInit();
    {
        CDcmApp app;
        app.Register(L"BENCH");
        for (auto _ : state)
            if (!ReadViewerHeader(app, kind, heavyFiles().report(kind)))
                state.SkipWithError("the file object did not read the file as it should");
    }
    CDcmApp::DcmExit();
}

int AnswerOk(LPCWSTR, LPCWSTR, UINT, void*)
{
    return IDOK;
}

void OpenInReportManager(const std::string& path)
{
    CTorvelDoc doc;
    const std::wstring name = fs::path(path).wstring();
    benchmark::DoNotOptimize(doc.OnOpenDocument(name.c_str()));
}

void BM_Heavy_ReportManager(benchmark::State& state)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    SetMessageBoxHook(AnswerOk, nullptr);
    CDcmApp::DcmInit();
    CTorvelApp::DcmApp().Register(L"BENCH");
    for (auto _ : state)
        OpenInReportManager(heavyFiles().report(static_cast<int>(state.range(0))));
    CTorvelApp::DcmApp().Release();
    CDcmApp::DcmExit();
    SetMessageBoxHook(nullptr, nullptr);
}

enum Reader { kViewerHeader, kReportManager, kReaders };

// Peak memory in MB per reader and kind, and dcmdump's per kind, as measured in this run.
std::map<int, double>& peaks()
{
    static std::map<int, double> figures;
    return figures;
}

int PeakKey(int reader, int kind)
{
    return reader * kKinds + kind;
}

// One read in a child process of its own: its peak resident memory beside dcmdump's on the file.
void BM_Heavy_PeakMemory(benchmark::State& state)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    const int reader = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    double ours = -1;
    double peer = -1;
    for (auto _ : state) {
        peer = benchkit::PeakMegabytesOfCommand(DcmdumpOf(PeerKind(kind)));
        ours = benchkit::PeakMegabytesOfThisProgram("--peak-of " + std::to_string(reader) + " " + std::to_string(kind) +
                                                    " " + benchkit::ShellQuoted(heavyFiles().report(kind)));
    }
    if (ours < 0 || peer < 0) {
        state.SkipWithError("a reader did not run to its end");
        return;
    }
    state.counters["MB"] = ours;
    state.counters["dcmdump_MB"] = peer;
    peaks()[PeakKey(reader, kind)] = ours;
    peaks()[PeakKey(kReaders, kind)] = peer;
}

BENCHMARK(BM_Heavy_Dcmdump)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Heavy_ViewerHeader)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Heavy_ReportManager)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Heavy_PeakMemory)
    ->ArgsProduct({{kViewerHeader, kReportManager}, benchmark::CreateDenseRange(0, kKinds - 1, 1)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

// The one read whose peak memory BM_Heavy_PeakMemory takes, in this program started again.
int ReadForPeak(int reader, int kind, const std::string& path)
{
    SetMessageBoxHook(AnswerOk, nullptr);
    CDcmApp::DcmInit();
    bool read = true;
    if (reader == kViewerHeader) {
        CDcmApp app;
        app.Register(L"BENCH");
        read = ReadViewerHeader(app, kind, path);
    } else {
        CTorvelApp::DcmApp().Register(L"BENCH");
        OpenInReportManager(path);
    }
    return read ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--peak-of")
        return ReadForPeak(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    benchkit::StartPeakLauncher();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        int kind;
        const char* what;
    } files[] = {{kHundredThousand, "a report of a hundred thousand tiny elements"},
                 {kMillion, "a report of a million tiny elements"},
                 {kThousandDeep, "a report nested a thousand levels deep"},
                 {kTenThousandDeep, "a report nested ten thousand levels deep (dcmdump: a thousand)"},
                 {kWide, "a report of a hundred thousand sibling content items"},
                 {kCreators, "a report of a million tiny elements under 20,000 creators"},
                 {kFragments, "a file of a million empty pixel fragments"}};
    for (const auto& file : files) {
        const std::string arg = "/" + std::to_string(file.kind);
        const std::string peer = "BM_Heavy_Dcmdump/" + std::to_string(PeerKind(file.kind)) + "/manual_time";
        reporter.printRatio(std::string(file.what) + ", up to the pixel data", "viewer's header read / dcmdump",
                            "BM_Heavy_ViewerHeader" + arg, peer, "aim: under 3");
        reporter.printRatio(std::string(file.what) + ", read and checked", "report manager / dcmdump",
                            "BM_Heavy_ReportManager" + arg, peer, "aim: under 3");
        const auto peer_mb = peaks().find(PeakKey(kReaders, file.kind));
        for (const auto& [reader, what] :
             {std::pair{kViewerHeader, "viewer's header read"}, std::pair{kReportManager, "report manager"}}) {
            const auto ours = peaks().find(PeakKey(reader, file.kind));
            if (ours != peaks().end() && peer_mb != peaks().end() && ours->second > 0)
                std::printf("%s, peak memory: %s %.1f MB, dcmdump %.1f MB: dcmdump / ours = %.2f (aim: ours under "
                            "600 MB)\n",
                            file.what, what, ours->second, peer_mb->second, peer_mb->second / ours->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
