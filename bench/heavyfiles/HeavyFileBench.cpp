// Reports of a hundred thousand and a million tiny private elements, and one whose content is
// nested a thousand levels deep, read by the programs' readers, each beside DCMTK's dcmdump
// reading the same file in the same run: the viewer's header read (the file object up to the
// pixel data; the deep file refused for its depth) and the report manager's read and checks
// (which open the smaller report and refuse the larger as larger than any report, the deep one
// for its depth).
#include "Torvel/TorvelApp.h"
#include "Torvel/TorvelDoc.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "ui/MessageBoxAnswers.h"

#include "common/HeavyFiles.h"
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The heavy reports, by the index the benchmarks take; made once per run.
enum HeavyKind { kHundredThousand, kMillion, kThousandDeep, kKinds };

class HeavyFiles {
public:
    HeavyFiles() : m_folder("pelidor_bench_heavy_")
    {
        const std::string base = (m_folder.path() / "base.dcm").string();
        const char* names[kKinds] = {"many100k.dcm", "many1m.dcm", "deep1000.dcm"};
        for (int i = 0; i < kKinds; ++i)
            m_reports[i] = (m_folder.path() / names[i]).string();
        m_made = benchkit::MakeBaseReport(base) &&
                 benchkit::AddManyElements(base, m_reports[kHundredThousand], benchkit::SmokeOr(1000, 100000)) &&
                 benchkit::AddManyElements(base, m_reports[kMillion], benchkit::SmokeOr(10000, 1000000)) &&
                 benchkit::AddDeepContent(base, m_reports[kThousandDeep], 1000);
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

void BM_Heavy_Dcmdump(benchmark::State& state)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    benchkit::RunPeerProcess(state,
                             "dcmdump " + benchkit::ShellQuoted(heavyFiles().report(static_cast<int>(state.range(0)))) +
                                 " > /dev/null 2>&1",
                             "dcmdump did not read the file");
}

// The many-element reports are read whole; the deep one is refused for its depth.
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
        const CString name(heavyFiles().report(kind).c_str());
        for (auto _ : state) {
            CDcmObject object;
            long offset = 0;
            const bool read =
                object.Open(name) == DCM_SUCCESS && object.ReadFileUptoTag(app, 0x7FE0000F, &offset) == DCM_SUCCESS;
            if (read != (kind != kThousandDeep) || (!read && object.GetStatus() != MC_NESTING_TOO_DEEP))
                state.SkipWithError("the file object did not read the file as it should");
            benchmark::DoNotOptimize(offset);
        }
    }
    CDcmApp::DcmExit();
}

int AnswerOk(LPCWSTR, LPCWSTR, UINT, void*)
{
    return IDOK;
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
    const std::wstring name = fs::path(heavyFiles().report(static_cast<int>(state.range(0)))).wstring();
    for (auto _ : state) {
        CTorvelDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(name.c_str()));
    }
    CTorvelApp::DcmApp().Release();
    CDcmApp::DcmExit();
    SetMessageBoxHook(nullptr, nullptr);
}

BENCHMARK(BM_Heavy_Dcmdump)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Heavy_ViewerHeader)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Heavy_ReportManager)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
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
                 {kThousandDeep, "a report nested a thousand levels deep"}};
    for (const auto& file : files) {
        const std::string arg = "/" + std::to_string(file.kind);
        const std::string peer = "BM_Heavy_Dcmdump" + arg + "/manual_time";
        reporter.printRatio(std::string(file.what) + ", up to the pixel data", "viewer's header read / dcmdump",
                            "BM_Heavy_ViewerHeader" + arg, peer, "aim: under 3");
        reporter.printRatio(std::string(file.what) + ", read and checked", "report manager / dcmdump",
                            "BM_Heavy_ReportManager" + arg, peer, "aim: under 3");
    }
    benchmark::Shutdown();
    return 0;
}
