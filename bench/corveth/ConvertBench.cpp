// One 12-lead 10-second ECG record (MFER file and observation document) converted into a
// report file, beside xmllint reformatting the observation document and the written report;
// the report's JPEG page (PictureBench.cpp) beside cjpeg. The program's ratios are printed here.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"

#include "Corveth/CorvethWorkFolder.h"
#include "Corveth/EcgConvert.h"
#include "Corveth/EcgRecord.h"

#include "ecg/VyxREFile.h"

#include "base/CodePage.h"
#include "base/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Prepares, once per process, the record that both benchmarks in this file use. The constructor's
// steps depend on each other: the script writes the two input files, one conversion reads them,
// and the report path it leaves in the record is kept for xmllint. ready becomes true only if that
// conversion returns 1, so a failed step makes the benchmarks skip with an error instead of timing
// bad input.
struct Fixture {
    benchkit::ScratchFolder folder{"bench-corveth"};
    CCorvethWorkFolder work;
    tagECG_RECORD record;
    std::string report;
    bool ready = false;

    Fixture()
    {
        setenv("TMPDIR", folder.path().c_str(), 1);
        const std::string command = std::string("/usr/bin/python3 '") + CORVETH_RECORDS_SCRIPT + "' bench '" +
                                    folder.path().string() + "' > /dev/null 2>&1";
        // A non-zero exit of the script ends the constructor here, with ready still false and the
        // record's paths never set.
        if (std::system(command.c_str()) != 0)
            return;
        record.mferpath = (folder.path() / "record.mwf").wstring().c_str();
        record.xmlpath = (folder.path() / "record.xml").wstring().c_str();
        VyxREFile file(nullptr, 1, nullptr);
        ready = ConvertRecord(file, record, work.Path()) == 1;
        // reportpath is not set before the call; the conversion fills it in the record it was
        // given.
        report = base::ToNarrow(record.reportpath.GetString(), CP_UTF8);
    }
};

Fixture& Shared()
{
    // The static is built on the first call. Both benchmarks call this ahead of their loops, so
    // the script and the first conversion are not timed, and the scratch folder lives until the
    // process ends.
    static Fixture fixture;
    return fixture;
}

void BM_Convert_Record(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.ready) {
        state.SkipWithError("no record fixture");
        return;
    }
    for (auto _ : state) {
        // Each pass works on its own copy, because the conversion writes into the record. The
        // copy, the file object and the deletion of the report all count in the measured time.
        tagECG_RECORD record = f.record;
        VyxREFile file(nullptr, 1, nullptr);
        if (ConvertRecord(file, record, f.work.Path()) != 1) {
            state.SkipWithError("conversion failed");
            break;
        }
        ::DeleteFile(record.reportpath);
    }
}
BENCHMARK(BM_Convert_Record)->Unit(benchmark::kMillisecond);

void BM_Convert_XmllintFormat(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.ready) {
        state.SkipWithError("no record fixture");
        return;
    }
    // The && makes the shell's exit status non-zero if either document fails. Both outputs go to
    // /dev/null, so xmllint parses and formats without writing a file, but each pass does pay for
    // a shell and two process starts.
    const std::string command = "xmllint --format '" + base::ToNarrow(f.record.xmlpath.GetString(), CP_UTF8) +
                                "' > /dev/null && xmllint --format '" + f.report + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("xmllint failed");
            break;
        }
}
BENCHMARK(BM_Convert_XmllintFormat)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The reporter is given to the run first and asked for ratios afterwards. It finds results by
    // benchmark name, so the strings below must match the registered functions, including the two
    // BM_Picture ones from PictureBench.cpp, which has no main of its own.
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("12-lead 10 s record", "conversion / xmllint --format of both documents", "BM_Convert_Record",
                        "BM_Convert_XmllintFormat", "within 2");
    reporter.printRatio("12-lead report page as JPEG", "MakeImage / cjpeg -quality 80", "BM_Picture_MakeImage",
                        "BM_Picture_Cjpeg", "within 1.5");
    benchmark::Shutdown();
    return 0;
}
