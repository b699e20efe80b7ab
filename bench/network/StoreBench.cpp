// C-STORE of 200 small images over one association: Ambrel's requester into storescp
// against storescu into the same storescp, and storescu into Ambrel's listener, in one run.
// The DCMTK programs get TCP_NODELAY=1, so that none of them waits for delayed
// acknowledgements and the figures compare the implementations, not Nagle's algorithm.
#include "NetPeers.h"
#include "common/SmokePass.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmAssocListener.h"
#include "Ambrel/DcmAssocRequestor.h"
#include "Ambrel/DcmObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace netpeers;

namespace {

const int kImages = benchkit::SmokeOr(20, 200);

CString Wide(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

struct Fixture {
    std::string folder;
    int port = 0;
    int listenPort = 0;
    std::vector<std::string> files;
    std::unique_ptr<Process> storescp;
    CDcmApp app;
    double storescuSeconds = 0;

    Fixture()
    {
        folder = scratch("bench_store");
        for (int i = 0; i < kImages; ++i)
            files.push_back(makeCtFile(folder, "ct" + std::to_string(i),
                                       "1.2.826.0.1.3680043.10.1437.9.7." + std::to_string(i + 1)));
        port = freePort();
        fs::create_directories(folder + "/in");
        storescp = std::make_unique<Process>(std::vector<std::string>{"env", "TCP_NODELAY=1", "storescp", "--ignore",
                                                                      "-aet", "STORESCP", std::to_string(port)},
                                             folder + "/storescp.log");
        waitForPort(port);
        listenPort = freePort();
        const std::string ini = writeText(folder + "/merge.ini",
                                          "[Parameters]\nTCPIP_LISTEN_PORT = " + std::to_string(listenPort)
                                              + "\n[Service List Store]\nSERVICE_1 = CTImageStorage\n");
        CDcmApp::SetMergeINI(Wide(ini));
        CDcmApp::DcmInit();
        app.Register(L"PELIDOR");
    }
    ~Fixture()
    {
        app.Release();
        CDcmApp::DcmExit();
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

double TimeStorescu(Fixture& f, const std::string& calledTitle, int port)
{
    std::vector<std::string> argv = {"env", "TCP_NODELAY=1", "storescu", "-aec", calledTitle, "127.0.0.1",
                                     std::to_string(port)};
    argv.insert(argv.end(), f.files.begin(), f.files.end());
    const auto start = std::chrono::steady_clock::now();
    runProgram(argv, f.folder + "/storescu.log", 300);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_StorescuStore200(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        const double seconds = TimeStorescu(f, "STORESCP", f.port);
        state.SetIterationTime(seconds);
        f.storescuSeconds = seconds;
    }
    state.counters["images_per_s"] = benchmark::Counter(kImages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StorescuStore200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AmbrelStore200(benchmark::State& state)
{
    Fixture& f = Shared();
    if (f.storescuSeconds == 0)
        f.storescuSeconds = TimeStorescu(f, "STORESCP", f.port);
    double total = 0;
    for (auto _ : state) {
        // Like storescu, each file is read and sent within the timed run.
        const auto start = std::chrono::steady_clock::now();
        CDcmAssocRequestor assoc(&f.app);
        if (assoc.Connect(L"STORESCP", L"127.0.0.1", f.port, L"Store", nullptr) != DCM_SUCCESS) {
            state.SkipWithError("connect failed");
            return;
        }
        for (const std::string& file : f.files) {
            CDcmObject image;
            image.Open(Wide(file));
            image.ReadFile(f.app);
            image.ToMessage();
            image.SetServiceCommand(L"CTImageStorage", C_STORE_RQ);
            CDcmObject response;
            CString service;
            unsigned short command = 0;
            if (assoc.SendRequest(image, L"") != DCM_SUCCESS
                || assoc.ReceiveResponse(response, service, &command, 30) != DCM_SUCCESS) {
                state.SkipWithError("store failed");
                return;
            }
        }
        assoc.Close();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["images_per_s"] = benchmark::Counter(kImages, benchmark::Counter::kIsIterationInvariantRate);
    // Above 1: faster than storescu with the same files.
    state.counters["ratio_vs_storescu"] = f.storescuSeconds / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AmbrelStore200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Answers each C-STORE with success until the peer releases; returns the requests served.
int ServeOneAssociation(CDcmApp& app)
{
    CDcmAssocListener listener(&app);
    // The port probe of the caller is a connection without a request: wait again after it.
    DCMRESULT listened = DCM_FAILURE;
    for (int attempt = 0; attempt < 3 && listened != DCM_SUCCESS; ++attempt)
        listened = listener.Listen(L"Store", 30, nullptr);
    if (listened != DCM_SUCCESS || listener.Accept() != DCM_SUCCESS)
        return -1;
    int served = 0;
    for (;;) {
        CDcmObject request;
        CString service;
        unsigned short command = 0;
        if (listener.ReceiveRequest(request, service, &command, 30) != DCM_SUCCESS)
            break;
        CDcmObject response;
        response.Create(service, static_cast<unsigned short>(command | 0x8000));
        listener.SendResponse(response, 0);
        ++served;
    }
    listener.Close();
    return served;
}

void BM_StorescuIntoAmbrelListener200(benchmark::State& state)
{
    Fixture& f = Shared();
    if (f.storescuSeconds == 0)
        f.storescuSeconds = TimeStorescu(f, "STORESCP", f.port);
    double total = 0;
    for (auto _ : state) {
        int served = 0;
        std::thread listener([&] { served = ServeOneAssociation(f.app); });
        waitForPort(f.listenPort);
        const double seconds = TimeStorescu(f, "PELIDOR", f.listenPort);
        listener.join();
        if (served != kImages) {
            state.SkipWithError("listener did not serve every image");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["images_per_s"] = benchmark::Counter(kImages, benchmark::Counter::kIsIterationInvariantRate);
    // Above 1: storescu finishes sooner into our listener than into storescp.
    state.counters["ratio_vs_storescp"] = f.storescuSeconds / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StorescuIntoAmbrelListener200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
