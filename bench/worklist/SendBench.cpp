// The send dialog's storage of 500 CT images, uncompressed as they are, into storescp over one
// association, against storescu sending the same files into the same storescp in the same run.
// The DCMTK programs get TCP_NODELAY=1, so that the figures compare the senders, not Nagle's
// algorithm.
#include "NetPeers.h"
#include "common/SmokePass.h"

#include "Ambrel/DcmApp.h"
#include "Marnoc/WLDicomSender.h"
#include "Marnoc/WLGlobalObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace netpeers;

// Sizes the file set that both benchmarks share. Their names say 500 whatever value this takes, so
// a time must be read against this count.
const int kImages = benchkit::SmokeOr(20, 500);

// Each byte becomes one wide character without decoding, so the text is expected to be ASCII, as
// the paths and names built here are.
CString Wide(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

// Holds what both benchmarks share: the CT files, the running storescp and the registered
// application. Members are destroyed only after the destructor's body, so storescp is still held
// while the application is released.
struct SendFixture {
    std::string folder;
    int port = 0;
    std::vector<std::string> files;
    std::unique_ptr<Process> storescp;
    CDcmApp app;

    SendFixture()
    {
        folder = scratch("bench_send");
        // The suffix i + 1 gives each file a UID of its own: ct0 ends in .1 and ct19 in .20.
        for (int i = 0; i < kImages; ++i)
            files.push_back(makeCtFile(folder, "ct" + std::to_string(i),
                                       "1.2.826.0.1.3680043.10.1437.9.8." + std::to_string(i + 1)));
        port = freePort();
        // With --ignore storescp receives the images but does not store them, so its disk writes
        // stay out of both figures.
        storescp = std::make_unique<Process>(std::vector<std::string>{"env", "TCP_NODELAY=1", "storescp", "--ignore",
                                                                      "-aet", "STORESCP", std::to_string(port)},
                                             folder + "/storescp.log");
        // The process object exists before the program listens; without this wait the first
        // association could be refused.
        waitForPort(port);
        const std::string ini = writeText(folder + "/merge.ini",
                                          "[Parameters]\nTCPIP_LISTEN_PORT = " + std::to_string(freePort()) +
                                              "\n[Service List Storage_SCU_Service_List]\n"
                                              "SERVICE_1 = VerificationSOPClass\nSERVICE_2 = CTImageStorage\n");
        // The ini must be written before its path is set here, and the path is set before DcmInit.
        // Register comes last.
        CDcmApp::SetMergeINI(Wide(ini));
        CDcmApp::DcmInit();
        app.Register(L"PELIDOR");
        // The lambda reaches the application through Shared(), which is entered only when a lookup
        // for 1000 runs. Such a lookup inside this constructor would re-enter the initialisation
        // of the static.
        SetWLGlobalObjectFunction([](UINT id) -> void* { return id == 1000 ? &Shared().app : nullptr; });
    }
    ~SendFixture()
    {
        // The lookup goes first, so that nobody can fetch the application while it is being
        // released.
        SetWLGlobalObjectFunction(nullptr);
        app.Release();
        CDcmApp::DcmExit();
    }
    // Built by whichever benchmark runs first, before its timed loop, and destroyed at program
    // exit.
    static SendFixture& Shared()
    {
        static SendFixture fixture;
        return fixture;
    }
};

void BM_Send500_Storescu(benchmark::State& state)
{
    SendFixture& f = SendFixture::Shared();
    std::vector<std::string> argv = {"env", "TCP_NODELAY=1", "storescu", "-aec", "STORESCP", "127.0.0.1",
                                     std::to_string(f.port)};
    // All files go on one command line, which is what makes storescu send them over one
    // association.
    argv.insert(argv.end(), f.files.begin(), f.files.end());
    for (auto _ : state) {
        // The time runs from launching the program to its end, so process start is part of this
        // figure.
        const auto start = std::chrono::steady_clock::now();
        if (runProgram(argv, f.folder + "/storescu.log", 300) != 0) {
            state.SkipWithError("storescu failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_Send500_Storescu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Send500_SendDialog(benchmark::State& state)
{
    SendFixture& f = SendFixture::Shared();
    WLSendPeer peer;
    peer.aeTitle = L"STORESCP";
    peer.host = L"127.0.0.1";
    peer.port = f.port;
    WLSendOptions options;
    options.compression = 1;  // the files' own transfer syntax
    for (auto _ : state) {
        // As storescu, the association and every file's reading are inside the timed run.
        const auto start = std::chrono::steady_clock::now();
        CWLDicomSender sender(&f.app);
        std::vector<CString> paths;
        for (const std::string& file : f.files)
            paths.push_back(Wide(file));
        CString problem;
        // Open is given the whole list of paths before the first file is sent, with the same
        // compression value that SendFile gets through the options.
        if (!sender.Open(peer, paths, options.compression, problem)) {
            state.SkipWithError("connect failed");
            return;
        }
        CString detail;
        for (const std::string& file : f.files)
            if (!sender.SendFile(Wide(file), options, detail)) {
                state.SkipWithError("store failed");
                return;
            }
        // Closing comes before the clock is read, so that ending the association counts here as it
        // does for storescu.
        sender.Close();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_Send500_SendDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
