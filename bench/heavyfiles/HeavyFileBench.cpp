// A report of a million tiny private elements read by the programs' readers, each beside
// DCMTK's dcmdump reading the same file in the same run: the viewer's header read (the file
// object up to the pixel data) and the report manager's read and size check (which then refuses
// it as larger than any report).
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

// A report with the elements added; made once per run.
class HeavyFiles {
public:
    HeavyFiles() : m_folder("pelidor_bench_heavy_")
    {
        const std::string base = (m_folder.path() / "base.dcm").string();
        m_report = (m_folder.path() / "report.dcm").string();
        m_made = benchkit::MakeBaseReport(base) &&
                 benchkit::AddManyElements(base, m_report, benchkit::SmokeOr(10000, 1000000));
    }
    bool made() const { return m_made; }
    const std::string& report() const { return m_report; }

private:
    benchkit::ScratchFolder m_folder;
    std::string m_report;
    bool m_made = false;
};

const HeavyFiles& heavyFiles()
{
    static HeavyFiles files;
    return files;
}

void DcmdumpOf(benchmark::State& state, const std::string& file)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    benchkit::RunPeerProcess(state, "dcmdump " + benchkit::ShellQuoted(file) + " > /dev/null 2>&1",
                             "dcmdump did not read the file");
}

void BM_ManyElements_Dcmdump_Report(benchmark::State& state) { DcmdumpOf(state, heavyFiles().report()); }

void BM_ManyElements_ViewerHeader(benchmark::State& state)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    CDcmApp::DcmInit();
    {
        CDcmApp app;
        app.Register(L"BENCH");
        const CString name(heavyFiles().report().c_str());
        for (auto _ : state) {
            CDcmObject object;
            long offset = 0;
            if (object.Open(name) != DCM_SUCCESS || object.ReadFileUptoTag(app, 0x7FE0000F, &offset) != DCM_SUCCESS)
                state.SkipWithError("the file object could not read the file");
            benchmark::DoNotOptimize(offset);
        }
    }
    CDcmApp::DcmExit();
}

int AnswerOk(LPCWSTR, LPCWSTR, UINT, void*) { return IDOK; }

void BM_ManyElements_ReportManager(benchmark::State& state)
{
    if (!heavyFiles().made()) {
        state.SkipWithError("the heavy files could not be made");
        return;
    }
    SetMessageBoxHook(AnswerOk, nullptr);
    CDcmApp::DcmInit();
    CTorvelApp::DcmApp().Register(L"BENCH");
    const std::wstring name = fs::path(heavyFiles().report()).wstring();
    for (auto _ : state) {
        CTorvelDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(name.c_str()));
    }
    CTorvelApp::DcmApp().Release();
    CDcmApp::DcmExit();
    SetMessageBoxHook(nullptr, nullptr);
}

BENCHMARK(BM_ManyElements_Dcmdump_Report)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ManyElements_ViewerHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyElements_ReportManager)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("a report of a million tiny elements, up to the pixel data", "viewer's header read / dcmdump",
                        "BM_ManyElements_ViewerHeader", "BM_ManyElements_Dcmdump_Report/manual_time", "aim: under 3");
    reporter.printRatio("a report of a million tiny elements, read and refused", "report manager / dcmdump",
                        "BM_ManyElements_ReportManager", "BM_ManyElements_Dcmdump_Report/manual_time", "aim: under 3");
    benchmark::Shutdown();
    return 0;
}
