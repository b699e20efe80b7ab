// C-STORE of 200 CT images of 512 x 512 as a scanner writes them, process against process:
// our sender (this program started again as a sender) against storescu, both into the same
// storescp; and storescu into our listener (this program started again as a listener, writing
// every image to a file) against storescu into storescp writing them too. The DCMTK programs
// get TCP_NODELAY=1, so that none of them waits for delayed acknowledgements and the figures
// compare the implementations, not Nagle's algorithm.
#include "NetPeers.h"
#include "ScannerCt.h"
#include "common/RatioReporter.h"
#include "common/SmokePass.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmAssocListener.h"
#include "Ambrel/DcmAssocRequestor.h"
#include "Ambrel/DcmObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace netpeers;

namespace storebench {

// Size of the series, 20 or 200 as benchkit picks. The fixture writes this many files and the
// images_per_s counter is built from the same number, so both follow the choice.
const int kImages = benchkit::SmokeOr(20, 200);

// Each byte becomes one wide character, which is right for ASCII text only: a UTF-8 letter of two
// bytes would come out as two characters.
CString Wide(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

// The link gives the path of the running program itself, so the sender and listener processes are
// the same build as the benchmark, whatever argv[0] or the working directory was.
std::string Self() { return fs::read_symlink("/proc/self/exe").string(); }

// The kit's configuration for a process of ours: the listening port and the storage service.
void StartKit(CDcmApp& app, const std::string& folder, int listenPort)
{
    // The port is part of the file's name, so a sender writes merge-0.ini and the listener a file
    // named after its own port.
    const std::string ini = writeText(folder + "/merge-" + std::to_string(listenPort) + ".ini",
                                      "[Parameters]\nTCPIP_LISTEN_PORT = " + std::to_string(listenPort)
                                          + "\n[Service List Store]\nSERVICE_1 = CTImageStorage\n");
    CDcmApp::SetMergeINI(Wide(ini));
    CDcmApp::DcmInit();
    app.Register(L"PELIDOR");
}

// The sender process: each file is read and sent over one association, as storescu does.
int RunSender(int port, const std::string& folder, const std::vector<std::string>& files)
{
    CDcmApp app;
    // Port 0, as this process only calls out; the peer's port goes to Connect.
    StartKit(app, folder, 0);
    int failures = 0;
    {
        // The inner block ends the requestor's life before Release and DcmExit, since it was given
        // a pointer to the app.
        CDcmAssocRequestor assoc(&app);
        // Exit code 2 tells a failed connection from 1, a failed store. Seconds takes either as a
        // failed run.
        if (assoc.Connect(L"STORESCP", L"127.0.0.1", port, L"Store", nullptr) != DCM_SUCCESS)
            return 2;
        // Strictly one image at a time: the next file is not opened until the response to the last
        // one has been waited for. Reading the files is part of the measured time.
        for (const std::string& file : files) {
            CDcmObject image;
            image.Open(Wide(file));
            image.ReadFile(app);
            image.ToMessage();
            image.SetServiceCommand(L"CTImageStorage", C_STORE_RQ);
            CDcmObject response;
            CString service;
            unsigned short command = 0;
            // A failed exchange is counted and the loop goes on with the next file; a single one
            // is enough for exit code 1.
            if (assoc.SendRequest(image, L"") != DCM_SUCCESS
                || assoc.ReceiveResponse(response, service, &command, 30) != DCM_SUCCESS)
                ++failures;
        }
        assoc.Close();
    }
    app.Release();
    CDcmApp::DcmExit();
    return failures == 0 ? 0 : 1;
}

// The listener process: answers every C-STORE with success after writing the image to a file
// of its own in the folder, association after association until it is ended.
int RunListener(const std::string& folder)
{
    int port = 0;
    // The fixture writes this file before it starts the process, so the command line carries only
    // the folder.
    std::ifstream(folder + "/port") >> port;
    CDcmApp app;
    StartKit(app, folder, port);
    // Counts across associations, so a later run does not overwrite an earlier one's files: with
    // 200 images a run, the first run writes CT.1 to CT.200 and the second starts at CT.201.
    long written = 0;
    for (;;) {
        // A new listener for each association. When Listen or Accept fails, the loop starts over
        // with another one.
        CDcmAssocListener listener(&app);
        if (listener.Listen(L"Store", 3600, nullptr) != DCM_SUCCESS || listener.Accept() != DCM_SUCCESS)
            continue;
        for (;;) {
            CDcmObject request;
            CString service;
            unsigned short command = 0;
            // Anything but success ends this association, whether the peer has finished or the
            // wait ran out; the outer loop then listens again.
            if (listener.ReceiveRequest(request, service, &command, 30) != DCM_SUCCESS)
                break;
            const std::string path = folder + "/CT." + std::to_string(++written) + ".dcm";
            // The file is written before the response goes out, so the sender's time includes it.
            // WriteFile is not tried when ToFile failed.
            const bool stored = request.ToFile(Wide(path)) == DCM_SUCCESS && request.WriteFile(app) == DCM_SUCCESS;
            CDcmObject response;
            // In DICOM a response carries its request's command with the top bit set: C-STORE-RQ
            // 0x0001 is answered by 0x8001.
            response.Create(service, static_cast<unsigned short>(command | 0x8000));
            // 0xA700 is the C-STORE status for a refusal for want of resources; 0 is success.
            listener.SendResponse(response, stored ? 0 : 0xA700);
        }
        listener.Close();
    }
}

// Everything the four benchmarks share: the image files and the three receiving processes, held
// here so that they serve all repetitions. When an image cannot be written, the constructor
// returns before starting a process and ready stays false.
struct Fixture {
    std::string folder;
    std::vector<std::string> files;
    int ignoringPort = 0;  // storescp taking the images without writing them: the senders' peer
    int writingPort = 0;   // storescp writing them
    int oursPort = 0;      // our listener writing them
    std::unique_ptr<Process> ignoring;
    std::unique_ptr<Process> writing;
    std::unique_ptr<Process> ours;
    bool ready = false;

    Fixture()
    {
        folder = scratch("bench_store");
        for (int i = 0; i < kImages; ++i) {
            files.push_back(folder + "/ct" + std::to_string(i) + ".dcm");
            if (!scannerct::WriteCt(files.back(), i))
                return;
        }
        // The folders must exist before the receivers start: scp takes storescp's files, ours
        // takes the port file and our listener's images.
        for (const char* sub : {"scp", "ours"})
            fs::create_directories(folder + "/" + sub);
        ignoringPort = freePort();
        // Both storescp processes answer to the title STORESCP; only the port tells them apart.
        ignoring = std::make_unique<Process>(std::vector<std::string>{"env", "TCP_NODELAY=1", "storescp", "--ignore",
                                                                      "-aet", "STORESCP", std::to_string(ignoringPort)},
                                             folder + "/storescp-ignoring.log");
        writingPort = freePort();
        writing = std::make_unique<Process>(std::vector<std::string>{"env", "TCP_NODELAY=1", "storescp", "-od",
                                                                     folder + "/scp", "-aet", "STORESCP",
                                                                     std::to_string(writingPort)},
                                            folder + "/storescp-writing.log");
        oursPort = freePort();
        // Must come before the process starts, because the listener reads its port once, at the
        // start.
        writeText(folder + "/ours/port", std::to_string(oursPort));
        ours = std::make_unique<Process>(std::vector<std::string>{Self(), "--store-listener", folder + "/ours"},
                                         folder + "/listener.log");
        ready = waitForPort(ignoringPort) && waitForPort(writingPort) && waitForPort(oursPort);
    }
};

// Built at the first call, not when the program loads. That matters because the listener and
// sender are this same program: main hands them their work before anything calls Shared, so a
// child does not make images and start children of its own.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// Wall time of one whole process, from its start to its exit, so starting up, reading the files
// and opening the association all count. ok is false for any exit code but 0.
double Seconds(const std::vector<std::string>& argv, const std::string& log, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = runProgram(argv, log, 300) == 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The called title has to be the receiver's own: STORESCP for the two storescp processes, PELIDOR
// for our listener, which registers under that name in StartKit.
std::vector<std::string> Storescu(const Fixture& f, const std::string& called, int port)
{
    std::vector<std::string> argv = {"env", "TCP_NODELAY=1", "storescu", "-aec", called, "127.0.0.1",
                                     std::to_string(port)};
    argv.insert(argv.end(), f.files.begin(), f.files.end());
    return argv;
}

// Runs the command once per iteration and reports the time Seconds measured. A fixture that is not
// ready or a failed command marks the benchmark as an error, so that no figure comes from a broken
// run.
void Timed(benchmark::State& state, const std::vector<std::string>& argv, const std::string& log)
{
    Fixture& f = Shared();
    if (!f.ready) {
        state.SkipWithError("the images or the listeners could not be made");
        return;
    }
    for (auto _ : state) {
        bool ok = false;
        const double seconds = Seconds(argv, f.folder + "/" + log, ok);
        if (!ok) {
            state.SkipWithError(("the store failed; see " + f.folder + "/" + log).c_str());
            return;
        }
        // With UseManualTime the library takes its time from this call alone.
        state.SetIterationTime(seconds);
    }
    // The count is multiplied by the iterations and divided by the time: 200 images in 4 s give 50
    // images per second.
    state.counters["images_per_s"] = benchmark::Counter(kImages, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StorescuSend200(benchmark::State& state)
{
    Timed(state, Storescu(Shared(), "STORESCP", Shared().ignoringPort), "storescu-send.log");
}

void BM_AmbrelSend200(benchmark::State& state)
{
    Fixture& f = Shared();
    // The order main expects after the switch: port, folder, then the files. The folder is where
    // the sender writes its configuration.
    std::vector<std::string> argv = {Self(), "--store-sender", std::to_string(f.ignoringPort), f.folder};
    argv.insert(argv.end(), f.files.begin(), f.files.end());
    Timed(state, argv, "sender.log");
}

void BM_StorescpReceive200(benchmark::State& state)
{
    Timed(state, Storescu(Shared(), "STORESCP", Shared().writingPort), "storescu-into-storescp.log");
}

// storescu sends here as it does in BM_StorescpReceive200, so the two differ only in who receives.
void BM_AmbrelReceive200(benchmark::State& state)
{
    Timed(state, Storescu(Shared(), "PELIDOR", Shared().oursPort), "storescu-into-ours.log");
}

// The two sides take turns, so that the load of the machine falls on both alike.
BENCHMARK(BM_StorescuSend200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_AmbrelSend200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_StorescpReceive200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_AmbrelReceive200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace storebench

int main(int argc, char** argv)
{
    using namespace storebench;
    // Both switches are handled before benchmark::Initialize, since a child process must do its
    // one job and not run benchmarks.
    if (argc >= 3 && std::strcmp(argv[1], "--store-listener") == 0)
        return RunListener(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "--store-sender") == 0)
        return RunSender(std::atoi(argv[2]), argv[3], std::vector<std::string>(argv + 4, argv + argc));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library builds this ending from Iterations(1), Repetitions(3) and UseManualTime; a
    // change in the registrations has to be made here too, or the names no longer match.
    const std::string suffix = "/iterations:1/repeats:3/manual_time";
    reporter.printRatio("C-STORE of 200 CT images of 512 x 512, our sender's process against storescu's",
                        "ours / storescu", "BM_AmbrelSend200" + suffix, "BM_StorescuSend200" + suffix, "at most 1");
    reporter.printRatio("C-STORE of 200 CT images of 512 x 512 written by our listener's process against storescp's",
                        "ours / storescp", "BM_AmbrelReceive200" + suffix, "BM_StorescpReceive200" + suffix,
                        "at most 1");
    benchmark::Shutdown();
    return 0;
}
