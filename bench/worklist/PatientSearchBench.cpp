// The study list's PATIENT request over a DICOMDIR of 3,000 instances, beside dcmdump of the
// same DICOMDIR in the same run: the first of a program run as a whole process (start, read
// the DICOMDIR, answer, write the answer) and every later one inside the running process;
// prints their ratios and the send dialog's (SendBench.cpp).
#include "answer/PatientRequest.h"

#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The short pass among the tests writes a tenth of the medium and asks twice.
const int kInstances = benchkit::SmokeOr(300, 3000);
const int kTurns = benchkit::SmokeOr(2, 15);
constexpr int kPerSeries = 100;

// Thirty CT series of 100 small images of one patient, and their DICOMDIR from dcmmkdir.
class Medium {
public:
    Medium() : m_folder("pelidor_bench_worklist_")
    {
        std::vector<Uint16> pixels(16 * 16, 100);
        for (int n = 0; n < kInstances; ++n) {
            const int series = n / kPerSeries + 1;
            const std::filesystem::path folder = m_folder.path() / "DICOM" / ("S" + std::to_string(series));
            std::filesystem::create_directories(folder);
            DcmFileFormat file;
            DcmDataset* d = file.getDataset();
            const std::string root = "1.2.826.0.1.3680043.9.7001.9";
            d->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
            d->putAndInsertString(DCM_SOPInstanceUID, (root + ".3." + std::to_string(n + 1)).c_str());
            d->putAndInsertString(DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL");
            d->putAndInsertString(DCM_StudyDate, "20240401");
            d->putAndInsertString(DCM_StudyTime, "120000");
            d->putAndInsertString(DCM_AccessionNumber, "ACC9");
            d->putAndInsertString(DCM_Modality, "CT");
            d->putAndInsertString(DCM_PatientName, "BENCH^PATIENT");
            d->putAndInsertString(DCM_PatientID, "BENCH1");
            d->putAndInsertString(DCM_StudyInstanceUID, (root + ".1").c_str());
            d->putAndInsertString(DCM_SeriesInstanceUID, (root + ".2." + std::to_string(series)).c_str());
            d->putAndInsertString(DCM_StudyID, "B1");
            d->putAndInsertString(DCM_SeriesNumber, std::to_string(series).c_str());
            d->putAndInsertString(DCM_InstanceNumber, std::to_string(n % kPerSeries + 1).c_str());
            d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
            d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
            d->putAndInsertUint16(DCM_Rows, 16);
            d->putAndInsertUint16(DCM_Columns, 16);
            d->putAndInsertUint16(DCM_BitsAllocated, 16);
            d->putAndInsertUint16(DCM_BitsStored, 12);
            d->putAndInsertUint16(DCM_HighBit, 11);
            d->putAndInsertUint16(DCM_PixelRepresentation, 0);
            d->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
            const std::string path = (folder / ("I" + std::to_string(n % kPerSeries + 1))).string();
            file.saveFile(path.c_str(), EXS_LittleEndianExplicit);
        }
        const std::string command = "cd '" + m_folder.path().string() + "' && dcmmkdir -q +r +D DICOMDIR DICOM";
        m_ok = std::system(command.c_str()) == 0;
    }
    bool ok() const { return m_ok; }
    std::string folder() const { return m_folder.path().string(); }

private:
    benchkit::ScratchFolder m_folder;
    bool m_ok = false;
};

const Medium& medium()
{
    static Medium m;
    return m;
}

// dcmdump's work inside this process: the DICOMDIR read and printed, without its start-up.
bool DumpInProcess(const std::string& path, std::ostream& out)
{
    DcmFileFormat file;
    if (file.loadFile(path.c_str()).bad())
        return false;
    file.print(out);
    return true;
}

double MsOf(const std::function<bool()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    if (!work())
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Medians of ours and of dcmdump, timed in turns: on a loaded machine the two meet the same
// load, and a mean of a few whole processes is swayed by one slow start.
struct Medians {
    double ours = 0;
    double dcmdump = 0;
    double startup = 0;
    double repeated = 0;
    double dumpInProcess = 0;
};
Medians g_medians;

std::string DcmdumpCommand()
{
    return "dcmdump -q " + benchkit::ShellQuoted(medium().folder() + "/DICOMDIR");
}

// A figure timed once per iteration: its ms, negative when it failed.
struct Figure {
    const char* failure;
    std::function<double()> ms;
};

// The figures in turns, once each per iteration, the first giving the iteration's time; their
// medians, or false (the benchmark ended with the failing figure's text) when one failed.
bool InTurns(benchmark::State& state, const std::vector<Figure>& figures, std::vector<double>& medians)
{
    std::vector<std::vector<double>> runs(figures.size());
    for (auto _ : state) {
        for (size_t i = 0; i < figures.size(); ++i) {
            const double ms = figures[i].ms();
            if (ms < 0) {
                state.SkipWithError(figures[i].failure);
                return false;
            }
            runs[i].push_back(ms);
        }
        state.SetIterationTime(runs[0].back() / 1000.0);
    }
    medians.clear();
    for (const std::vector<double>& values : runs)
        medians.push_back(benchkit::Median(values));
    return true;
}

// The first request of a program run: a whole process, its start-up (the libraries the study
// list's data-object layer links, the toolkit's dictionary) counted, as dcmdump's is; the
// start-up alone beside.
void BM_PatientRequest3000_Marnoc(benchmark::State& state)
{
    if (!medium().ok()) {
        state.SkipWithError("dcmmkdir could not write the DICOMDIR");
        return;
    }
    if (!std::filesystem::exists(PELIDOR_PATIENT_ANSWER)) {
        state.SkipWithError("the answering program " PELIDOR_PATIENT_ANSWER " is missing");
        return;
    }
    const std::string startOnly = benchkit::ShellQuoted(PELIDOR_PATIENT_ANSWER);
    const std::string ours = startOnly + " " + benchkit::ShellQuoted(medium().folder());
    std::vector<double> medians;
    if (!InTurns(state,
                 {{"the answering process failed", [&] { return benchkit::PeerProcessMs(ours); }},
                  {"dcmdump failed", [] { return benchkit::PeerProcessMs(DcmdumpCommand()); }},
                  {"the starting process failed", [&] { return benchkit::PeerProcessMs(startOnly); }}},
                 medians))
        return;
    g_medians.ours = medians[0];
    g_medians.dcmdump = medians[1];
    g_medians.startup = medians[2];
    state.counters["median_ms"] = g_medians.ours;
    state.counters["dcmdump_ms"] = g_medians.dcmdump;
    state.counters["startup_ms"] = g_medians.startup;
}

// Every later request of the run: the libraries are loaded and the toolkit started, so only
// the connection, the request and the answer's text count; beside dcmdump's whole process
// and dcmdump's read and print inside this process.
void BM_PatientRequest3000_Repeated(benchmark::State& state)
{
    if (!medium().ok()) {
        state.SkipWithError("dcmmkdir could not write the DICOMDIR");
        return;
    }
    const benchworklist::Toolkit toolkit;
    std::ofstream sink("/dev/null");
    const std::string folder = medium().folder();
    const std::string dicomdir = folder + "/DICOMDIR";
    const auto request = [&] {
        std::string text;
        return benchworklist::PatientAnswer(folder, text) &&
               sink.write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    std::vector<double> medians;
    if (!InTurns(state,
                 {{"the request failed", [&] { return MsOf(request); }},
                  {"dcmdump failed", [] { return benchkit::PeerProcessMs(DcmdumpCommand()); }},
                  {"the toolkit could not read the DICOMDIR",
                   [&] { return MsOf([&] { return DumpInProcess(dicomdir, sink); }); }}},
                 medians))
        return;
    g_medians.repeated = medians[0];
    g_medians.dumpInProcess = medians[2];
    state.counters["median_ms"] = g_medians.repeated;
    state.counters["dcmdump_ms"] = medians[1];
    state.counters["dump_in_process_ms"] = g_medians.dumpInProcess;
}

BENCHMARK(BM_PatientRequest3000_Marnoc)->UseManualTime()->Iterations(kTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientRequest3000_Repeated)->UseManualTime()->Iterations(kTurns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_medians.dcmdump > 0) {
        std::printf("PATIENT request over 3,000 instances: Marnoc / dcmdump = %.3f (aim: within 1; medians of 15 turns)\n",
                    g_medians.ours / g_medians.dcmdump);
        std::printf("  of which start-up only: %.1f ms of %.1f ms (dcmdump's whole process: %.1f ms)\n", g_medians.startup,
                    g_medians.ours, g_medians.dcmdump);
        std::printf("  repeated request in the running process: %.1f ms = %.3f of dcmdump's process, %.3f of its "
                    "read and print in process (%.1f ms)\n",
                    g_medians.repeated, g_medians.repeated / g_medians.dcmdump,
                    g_medians.dumpInProcess > 0 ? g_medians.repeated / g_medians.dumpInProcess : 0.0,
                    g_medians.dumpInProcess);
    }
    reporter.printRatio("500 CT images stored uncompressed", "send dialog / storescu",
                        "BM_Send500_SendDialog/iterations:2/manual_time", "BM_Send500_Storescu/iterations:2/manual_time",
                        "aim: within 1.5");
    benchmark::Shutdown();
    return 0;
}
