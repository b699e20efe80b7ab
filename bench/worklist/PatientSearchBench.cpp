// The study list's PATIENT request over a DICOMDIR of 3,000 instances, as a whole process
// (start, read the DICOMDIR, answer, write the answer), beside dcmdump of the same DICOMDIR
// in the same run; prints its ratio and the send dialog's (SendBench.cpp).
#include "Ambrel/DcmApp.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLVtqDcmDir.h"
#include "base/CodePage.h"
#include "xml/MsXml.h"

#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kInstances = 3000;
constexpr int kPerSeries = 100;
std::string g_self;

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

CDcmApp* g_app = nullptr;
void* BenchGlobalObject(UINT id)
{
    return id == 1000 ? g_app : nullptr;
}

// The answering process: connect to the folder, ask the study list's request, print the
// answer.
int Answer(const std::string& folder)
{
    CDcmApp::DcmInit();
    int result = 1;
    {
        CDcmApp app;
        app.Register(L"BENCH");
        g_app = &app;
        SetWLGlobalObjectFunction(BenchGlobalObject);
        CWLVtqDcmDir component;
        IXMLDOMDocumentPtr connection = IXMLDOMDocumentPtr::Create();
        connection->loadXML(CString(base::ToWide("<worklist><request object='CONNECTION' action='CONNECTION'><drive>" +
                                                     folder + "</drive></request></worklist>",
                                                 CP_UTF8)));
        IXMLDOMDocumentPtr request = IXMLDOMDocumentPtr::Create();
        request->loadXML(L"<worklist><request step='0' object='PATIENT' action='SEARCH'><condition type='AND'/><sort/>"
                         L"<order/><step/><patient_id/><patient_name/><patient_birth_dttm/><patient_sex/></request>"
                         L"</worklist>");
        IXMLDOMDocumentPtr response = IXMLDOMDocumentPtr::Create();
        if (component.HandleConnectionRequest(connection, IXMLDOMDocumentPtr::Create()) == S_OK &&
            component.ProcessRequest(request, response) == S_OK) {
            std::fputs(base::ToNarrow(response->Getxml().str(), CP_UTF8).c_str(), stdout);
            result = 0;
        }
        SetWLGlobalObjectFunction(nullptr);
        app.Release();
    }
    CDcmApp::DcmExit();
    return result;
}

// Medians of ours and of dcmdump, timed in turns: on a loaded machine the two meet the same
// load, and a mean of a few whole processes is swayed by one slow start.
struct Medians {
    double ours = 0;
    double dcmdump = 0;
};
Medians g_medians;

void BM_PatientRequest3000_Marnoc(benchmark::State& state)
{
    if (!medium().ok()) {
        state.SkipWithError("dcmmkdir could not write the DICOMDIR");
        return;
    }
    const std::string ours = "'" + g_self + "' --answer '" + medium().folder() + "'";
    const std::string dcmdump = "dcmdump -q '" + medium().folder() + "/DICOMDIR'";
    std::vector<double> oursRuns, dcmdumpRuns;
    for (auto _ : state) {
        const double ms = benchkit::PeerProcessMs(ours);
        const double peer = benchkit::PeerProcessMs(dcmdump);
        if (ms < 0 || peer < 0) {
            state.SkipWithError(ms < 0 ? "the answering process failed" : "dcmdump failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        oursRuns.push_back(ms);
        dcmdumpRuns.push_back(peer);
    }
    g_medians = {benchkit::Median(oursRuns), benchkit::Median(dcmdumpRuns)};
    state.counters["median_ms"] = g_medians.ours;
    state.counters["dcmdump_ms"] = g_medians.dcmdump;
}

BENCHMARK(BM_PatientRequest3000_Marnoc)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--answer")
        return Answer(argv[2]);
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_medians.dcmdump > 0)
        std::printf("PATIENT request over 3,000 instances: Marnoc / dcmdump = %.3f (aim: within 1; medians of 15 turns)\n",
                    g_medians.ours / g_medians.dcmdump);
    reporter.printRatio("500 CT images stored uncompressed", "send dialog / storescu",
                        "BM_Send500_SendDialog/iterations:2/manual_time", "BM_Send500_Storescu/iterations:2/manual_time",
                        "aim: within 1.5");
    benchmark::Shutdown();
    return 0;
}
