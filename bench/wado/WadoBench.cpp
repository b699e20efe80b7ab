// Instances fetched by WADO from an Orthanc on loopback: the 2D view's fetch, one instance after
// the other as its hand-overs ask, against one curl process fetching the same URLs in the same
// run. The view's client makes a connection per fetch, so its peer is curl making one per fetch
// too. Aim: 0.9 or more of that curl's instances per second (a time ratio of 1.11 or less).
// curl keeping its connection is shown beside it: that part of the time is the connections'.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "view2d/V2DView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace wadobench {

namespace fs = std::filesystem;

const int kInstances = benchkit::SmokeOr(5, 100);
constexpr const char* kOrthanc = "/usr/sbin/Orthanc";
constexpr const char* kPlugin = "/usr/share/orthanc/plugins/libOrthancDicomWeb.so";

std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

int FreePort()
{
    return std::atoi(Output("/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 0)); "
                            "print(s.getsockname()[1])'")
                         .c_str());
}

struct Archive {
    benchkit::ScratchFolder folder{"bench_wado"};
    int http = FreePort();
    int dicom = FreePort();
    int pid = 0;
    bool ready = false;
    std::vector<std::string> uids;

    Archive()
    {
        const fs::path root = folder.path();
        fs::create_directories(root / "db");
        fs::create_directories(root / "in");
        std::ofstream(root / "make.py")
            << "import sys, numpy, pydicom\nfrom pydicom.dataset import Dataset, FileMetaDataset\n"
               "for i in range(int(sys.argv[2])):\n"
               "    meta = FileMetaDataset(); meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'\n"
               "    meta.MediaStorageSOPInstanceUID = '1.2.9.7.' + str(i + 1); meta.TransferSyntaxUID = '1.2.840.10008.1.2.1'\n"
               "    ds = Dataset(); ds.file_meta = meta; ds.is_little_endian = True; ds.is_implicit_VR = False\n"
               "    ds.SOPClassUID = meta.MediaStorageSOPClassUID; ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID\n"
               "    ds.StudyInstanceUID = '1.2.9'; ds.SeriesInstanceUID = '1.2.9.7'; ds.Modality = 'CT'; ds.PatientID = 'B'\n"
               "    ds.Rows = ds.Columns = 256; ds.SamplesPerPixel = 1; ds.PhotometricInterpretation = 'MONOCHROME2'\n"
               "    ds.BitsAllocated = 16; ds.BitsStored = 12; ds.HighBit = 11; ds.PixelRepresentation = 0\n"
               "    ds.PixelData = ((numpy.arange(256 * 256) + i) % 4096).astype(numpy.uint16).tobytes()\n"
               "    ds.save_as(sys.argv[1] + '/ct' + str(i), write_like_original=False)\n";
        if (std::system(("/usr/bin/python3 " + (root / "make.py").string() + " " + (root / "in").string() + " " +
                         std::to_string(kInstances))
                            .c_str()) != 0)
            return;
        std::ofstream(root / "orthanc.json")
            << "{\"StorageDirectory\": \"" << (root / "db").string() << "\", \"IndexDirectory\": \""
            << (root / "db").string() << "\", \"HttpPort\": " << http << ", \"DicomPort\": " << dicom
            << ", \"RemoteAccessAllowed\": false, \"AuthenticationEnabled\": false, \"DicomAet\": \"BENCH\", "
               "\"Plugins\": [\""
            << kPlugin << "\"], \"DicomWeb\": {\"Enable\": true, \"EnableWado\": true, \"WadoRoot\": \"/wado\"}}\n";
        pid = std::atoi(Output(std::string(kOrthanc) + " " + (root / "orthanc.json").string() + " > " +
                               (root / "orthanc.log").string() + " 2>&1 & echo $!")
                            .c_str());
        const std::string send = "storescu -aec BENCH 127.0.0.1 " + std::to_string(dicom) + " +sd " +
                                 (root / "in").string() + " > /dev/null 2>&1";
        for (int tries = 0; tries < 600 && !ready; ++tries) {
            ready = std::system(send.c_str()) == 0;
            if (!ready)
                std::system("sleep 0.1");
        }
        for (int i = 0; i < kInstances; ++i)
            uids.push_back("1.2.9.7." + std::to_string(i + 1));
    }
    ~Archive()
    {
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    std::string Url(const std::string& uid) const
    {
        return "http://127.0.0.1:" + std::to_string(http) +
               "/wado?requestType=WADO&contentType=application/dicom&objectUID=" + uid;
    }
};

Archive& TheArchive()
{
    static Archive archive;
    return archive;
}

CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

void BM_WadoFetch_Plimsor(benchmark::State& state)
{
    Archive& archive = TheArchive();
    if (!archive.ready) {
        state.SkipWithError("Orthanc with its WADO plug-in did not start");
        return;
    }
    const fs::path out = archive.folder.path() / "plimsor";
    fs::create_directories(out);
    CString server;
    server.Format(L"http://127.0.0.1:%d/", archive.http);
    for (auto _ : state) {
        for (const std::string& uid : archive.uids)
            if (CV2DView::GetDICOMFromServer(server, L"/wado", Wide(uid), Wide(out.string()),
                                             Wide((out / "download.tmp").string()), 0) != 2) {
                state.SkipWithError("a fetch failed");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(archive.uids.size()));
}

// One curl process for all the URLs; with fresh connections each fetch makes a connection of
// its own, as the view's client does (the server closes each after its answer).
void FetchWithCurl(benchmark::State& state, bool freshConnections)
{
    Archive& archive = TheArchive();
    if (!archive.ready) {
        state.SkipWithError("Orthanc with its WADO plug-in did not start");
        return;
    }
    const fs::path out = archive.folder.path() / (freshConnections ? "curl_fresh" : "curl");
    std::string command = freshConnections ? "curl -sf -H 'Connection: close'" : "curl -sf";
    for (const std::string& uid : archive.uids)
        command += " " + benchkit::ShellQuoted(archive.Url(uid)) + " -o " + benchkit::ShellQuoted((out / uid).string());
    for (auto _ : state) {
        // Fresh files each round, untimed: curl truncates files it finds, and a truncation
        // waits for the last round's pages still being written out.
        fs::remove_all(out);
        fs::create_directories(out);
        const double ms = benchkit::PeerProcessMs(command);
        if (ms < 0) {
            state.SkipWithError("curl failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(archive.uids.size()));
}

void BM_WadoFetch_Curl(benchmark::State& state) { FetchWithCurl(state, false); }
void BM_WadoFetch_CurlFreshConnections(benchmark::State& state) { FetchWithCurl(state, true); }

// Repetitions of the three take turns (see main), each of a few hundred fetches.
BENCHMARK(BM_WadoFetch_Plimsor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_WadoFetch_Curl)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_WadoFetch_CurlFreshConnections)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

} // namespace wadobench

int main(int argc, char** argv)
{
    // The repetitions take turns in a shuffled order, so that a stretch of a busy machine slows
    // every side rather than one.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(argv + 1, argv + argc, [](const char* a) { return std::strstr(a, "random_interleaving"); }))
        arguments.insert(arguments.begin() + 1, interleave.data());
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Time for the same instances, ours over curl's, each with a connection per fetch: 1.11 or
    // less is 0.9 or more of its rate.
    reporter.printRatio("the time to fetch the instances by WADO against curl making a connection per fetch",
                        "Plimsor / curl, fresh connections", "BM_WadoFetch_Plimsor/repeats:5/real_time",
                        "BM_WadoFetch_CurlFreshConnections/repeats:5/manual_time", "1.11 or less");
    reporter.printRatio("the same against curl keeping its connection", "Plimsor / curl",
                        "BM_WadoFetch_Plimsor/repeats:5/real_time", "BM_WadoFetch_Curl/repeats:5/manual_time");
    benchmark::Shutdown();
    return 0;
}
