// Volumes as a 3D unit asks for them: a 300-slice CT of 512 x 512 (native, and JPEG lossless
// made with dcmcjpeg +e1) through Request3D and the worker, from local files, from an https
// server and from a Samba share that the run starts, each beside a plain read in the same run:
// one thread reading the same files into blocks it keeps (a volume keeps every slice), curl
// fetching the same byte ranges over one connection, smbclient getting the same files in one
// session. Aim: every native figure within 1.5 times its peer. The worker sleeps 1 ms after
// each turn and a volume takes two turns per slice, so each figure is also given against its
// peer plus those pauses, measured here too.
#include "VolumeBench.h"
#include "common/SmokePass.h"

#include "common/RatioReporter.h"

#include "viewer/loading/tests/LoaderStudy.h"
#include "viewer/loading/tests/RangeServer.h"
#include "testkit/ShareServer.h"
#include "viewer/loading/tests/VolumeSeries.h"
#include "viewer/loading/tests/VolumeSink.h"

#include "api/instance/LVolume.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/VirtualMemory.h"
#include "testkit/TestKit.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VMemoryManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace volumebench {

namespace {

namespace fs = std::filesystem;

// Making and loading 300 slices under the sanitizers takes minutes.
const int kSlices = benchkit::SmokeOr(12, 300);
// Two worker turns per slice (download, decode) and the one that builds the volume.
const int kWorkerTurns = 2 * kSlices + 1;
enum Source { kLocal = 0, kWeb = 1, kShare = 2 };
const char* const kKindNames[2] = {"native", "jpeg"};
const char* const kSourceNames[3] = {"local files", "https", "Samba share"};

// The series on disc (in the share, which the web servers serve too), the servers and the
// window that the volume notifications reach.
class VolumeFixture {
public:
    static std::unique_ptr<VolumeFixture>& Instance()
    {
        static std::unique_ptr<VolumeFixture> fixture;
        return fixture;
    }
    static VolumeFixture& Get()
    {
        if (!Instance())
            Instance().reset(new VolumeFixture);
        Instance()->Install();
        return *Instance();
    }
    ~VolumeFixture()
    {
        CVLoaderNotifier::DestroyNotifier();
        AfxPumpPendingMessages();
        LoadingTestApp()->m_pMainWnd = nullptr;
        sink.DestroyWindow();
    }
    VolumeFixture(const VolumeFixture&) = delete;
    VolumeFixture& operator=(const VolumeFixture&) = delete;

    bool Made(int kind) const { return m_made[kind]; }
    fs::path Folder(int kind) const { return share.Share() / kKindNames[kind]; }
    const std::vector<std::string>& Names(int kind) const { return m_names[kind]; }
    const std::vector<std::string>& Uids(int kind) const { return m_uids[kind]; }
    rangeserver::RangeServer* Web(int kind) const { return m_web[kind].get(); }

    LoaderTestHost host{"volume-bench"};
    shareserver::ShareServer share{host.folder / "samba"};
    volumesink::VolumeSink sink;

private:
    VolumeFixture()
    {
        host.StartDicom();
        sink.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        LoadingTestApp()->m_pMainWnd = &sink;
        m_made[0] = volumeseries::MakeSeries(Folder(0), "ct" + std::to_string(kSlices));
        fs::create_directories(Folder(1));
        m_made[1] = m_made[0] && testkit::RunTool("cd " + testkit::Quote(Folder(0)) +
                                                  " && ls *.dcm | xargs -P 4 -I{} dcmcjpeg +e1 {} ../jpeg/{}") == 0;
        for (int kind = 0; kind < 2; ++kind) {
            std::ifstream uids(Folder(0) / "uids.txt");
            std::string name;
            for (std::string uid; uids >> name >> uid;) {
                m_names[kind].push_back(name);
                m_uids[kind].push_back(uid);
            }
            m_made[kind] = m_made[kind] && static_cast<int>(m_names[kind].size()) == kSlices;
            // The web server's root is the share's folder of this kind.
            const fs::path web = host.folder / (std::string("https-") + kKindNames[kind]);
            fs::create_directories(web);
            std::error_code ignored;
            fs::create_directory_symlink(Folder(kind), web / "www", ignored);
            m_web[kind] = std::make_unique<rangeserver::RangeServer>(web, true);
        }
    }
    // Other benchmarks of the program install lookups of their own.
    void Install()
    {
        LoaderTestLookup::Install(true);
        host.lookups.Reinstall();
    }

    bool m_made[2] = {false, false};
    std::vector<std::string> m_names[2];
    std::vector<std::string> m_uids[2];
    std::unique_ptr<rangeserver::RangeServer> m_web[2];
};

// One load: the series' records with their headers read, as a shown series has them, and a
// started loader. The loader goes first.
struct VolumeRun {
    loaderstudy::TestStudy records;
    std::vector<CVDataInstanceInfo*> instances;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();

    ~VolumeRun()
    {
        if (loader)
            loader->StopLoader();
        loader.reset();
    }
};

void PlaceInstance(VolumeFixture& fixture, Source source, int kind, CVDataInstanceInfo* instance,
                   const std::string& name)
{
    using loaderstudy::Wide;
    if (source == kWeb) {
        instance->Identity().GetFilePathList()[0] = Wide(fixture.Web(kind)->Url("/" + name, true));
        instance->Locations().GetShareNames()[0] = L"web";
    } else if (source == kShare) {
        instance->Identity().GetFilePathList()[0] = Wide(std::string(kKindNames[kind]) + "\\" + name);
        instance->Locations().GetShareNames()[0] = L"images";
        instance->Locations().GetVolumeCodes()[0] = L"S1";
    }
}

// Null when a header could not be read. The headers are read from the local files, which
// keeps the untimed part short; the records then name the source, which serves every frame.
std::unique_ptr<VolumeRun> PrepareRun(VolumeFixture& fixture, Source source, int kind)
{
    using loaderstudy::Wide;
    auto run = std::make_unique<VolumeRun>();
    run->records.series->SetModality(L"CT");
    fixture.host.profile.shareAccess = source == kShare ? 1 : 0;
    fixture.host.profile.volumes[L"S1"] = {L"images", L"\\\\127.0.0.1\\images\\",
                                           Wide(shareserver::ShareServer::User()), L"secret"};
    run->loader->SetRetrieverSettings(source == kWeb ? Wide(fixture.Web(kind)->CAFile().string()) : CString(),
                                      source == kShare ? fixture.share.Port() : 445);
    const wchar_t* syntax = kind == 0 ? L"1.2.840.10008.1.2.1" : L"1.2.840.10008.1.2.4.70";
    for (size_t i = 0; i < fixture.Names(kind).size(); ++i) {
        const std::string& name = fixture.Names(kind)[i];
        CVDataInstanceInfo* instance = run->records.Add(fixture.Folder(kind) / name, fixture.Uids(kind)[i], syntax);
        CString caller(L"header");
        CString type;
        void* header = nullptr;
        if (run->loader->Request(LTT_LUMEQ_HEADER, instance, caller, type, &header, 0, 0, 1) != 3)
            return nullptr;
        PlaceInstance(fixture, source, kind, instance, name);
        run->instances.push_back(instance);
    }
    return run->loader->StartLoader() == 1 ? std::move(run) : nullptr;
}

// Processor time of the whole process (every thread: the worker's too), in ms. On a loaded
// machine the wall times swing with the load; the processor times beside them hardly do.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The volume through Request3D and the worker; its slice count, or -1. The time Request3D
// itself takes (selection, memory check, buffers) is added to requestMs.
int LoadVolume(VolumeFixture& fixture, VolumeRun& run, double& requestMs)
{
    CString caller(L"MPR_1");
    CString id(L"VOL1");
    void* immediate = nullptr;
    const auto start = std::chrono::steady_clock::now();
    const int requested = run.loader->Request3D(run.records.series, caller, id, &immediate, L"", L"");
    requestMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (requested != 1)
        return -1;
    std::unique_ptr<CLVolume> volume(static_cast<CLVolume*>(immediate));
    if (!volume) {
        const IXMLDOMDocumentPtr document = fixture.sink.WaitForVolume();
        volume.reset(document ? volumesink::VolumeSink::VolumeOf(document) : nullptr);
    }
    return volume ? volume->GetSliceCount() : -1;
}

void EndRun(VolumeFixture& fixture, std::unique_ptr<VolumeRun>& run)
{
    for (CVDataInstanceInfo* instance : run->instances)
        run->loader->GetMemoryManager()->ReleaseFrameUse(instance->GetFrameInfo(0)->GetMemoryKey());
    run.reset();
    AfxPumpPendingMessages();
    fixture.sink.documents.clear();
}

// The fixture when the series and the source's server are there; else null, the benchmark
// skipped with the reason.
VolumeFixture* ReadyFixture(benchmark::State& state, Source source, int kind)
{
    VolumeFixture& fixture = VolumeFixture::Get();
    const char* why = nullptr;
    if (!fixture.Made(kind))
        why = "the series could not be made (pydicom, dcmcjpeg)";
    else if (source == kShare && !fixture.share.Ready())
        why = "no Samba server could be started here (smbd, smbpasswd and root are needed)";
    else if (source == kWeb && !fixture.Web(kind)->Running())
        why = "the https server did not start";
    if (why == nullptr)
        return &fixture;
    state.SkipWithError(why);
    return nullptr;
}

void BM_VolumeThroughWorker(benchmark::State& state)
{
    const auto source = static_cast<Source>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    VolumeFixture* ready = ReadyFixture(state, source, kind);
    if (ready == nullptr)
        return;
    VolumeFixture& fixture = *ready;
    double requestMs = 0.0;
    double cpuMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VolumeRun> run = PrepareRun(fixture, source, kind);
        if (!run) {
            state.SkipWithError("a header could not be read");
            break;
        }
        state.ResumeTiming();
        const double cpuStart = ProcessCpuMs();
        const int slices = LoadVolume(fixture, *run, requestMs);
        cpuMs += ProcessCpuMs() - cpuStart;
        state.PauseTiming();
        EndRun(fixture, run);
        if (slices != kSlices) {
            state.SkipWithError("the volume did not come whole");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["request3d_ms"] = benchmark::Counter(requestMs, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// The frames' byte ranges as the headers give them, "first-last" per file.
std::vector<std::string> FrameRanges(VolumeFixture& fixture, int kind)
{
    std::vector<std::string> ranges;
    std::unique_ptr<VolumeRun> run = PrepareRun(fixture, kLocal, kind);
    if (!run)
        return ranges;
    for (CVDataInstanceInfo* instance : run->instances) {
        const CVDataFrameInfo* frame = instance->GetFrameInfo(0);
        const DWORD offset = frame->GetFrameOffset(0);
        ranges.push_back(std::to_string(offset) + "-" + std::to_string(offset + frame->GetFrameSize(0) - 1));
    }
    EndRun(fixture, run);
    return ranges;
}

void BM_VolumeReadFiles(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    VolumeFixture* ready = ReadyFixture(state, kLocal, kind);
    if (ready == nullptr)
        return;
    VolumeFixture& fixture = *ready;
    std::vector<void*> kept;
    double cpuMs = 0.0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuMs();
        for (const std::string& name : fixture.Names(kind)) {
            const fs::path path = fixture.Folder(kind) / name;
            const auto size = static_cast<SIZE_T>(fs::file_size(path));
            void* block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (block == nullptr || file == nullptr || std::fread(block, 1, size, file) != size)
                state.SkipWithError("a file could not be read");
            if (file != nullptr)
                std::fclose(file);
            kept.push_back(block);
        }
        cpuMs += ProcessCpuMs() - cpuStart;
        state.PauseTiming();
        for (void* block : kept)
            VirtualFree(block, 0, MEM_RELEASE);
        kept.clear();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void BM_VolumeCurlRanges(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    VolumeFixture* ready = ReadyFixture(state, kWeb, kind);
    if (ready == nullptr)
        return;
    VolumeFixture& fixture = *ready;
    // One curl, one transfer per frame in turn: they share its connection.
    const std::vector<std::string> ranges = FrameRanges(fixture, kind);
    const fs::path config = fixture.host.folder / (std::string("curl-") + kKindNames[kind] + ".txt");
    {
        std::ofstream out(config);
        for (size_t i = 0; i < ranges.size(); ++i)
            out << (i > 0 ? "next\n" : "") << "cacert = \"" << fixture.Web(kind)->CAFile().string() << "\"\nurl = \""
                << fixture.Web(kind)->Url("/" + fixture.Names(kind)[i], true) << "\"\nrange = " << ranges[i]
                << "\noutput = /dev/null\n";
    }
    const std::string command = "curl -s -f -K " + testkit::Quote(config);
    for (auto _ : state)
        if (ranges.size() != fixture.Names(kind).size() || testkit::RunTool(command) != 0)
            state.SkipWithError("curl failed");
}

void BM_VolumeSmbclientGet(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    VolumeFixture* ready = ReadyFixture(state, kShare, kind);
    if (ready == nullptr)
        return;
    VolumeFixture& fixture = *ready;
    if (testkit::RunTool("command -v smbclient > /dev/null") != 0) {
        state.SkipWithError("smbclient is not installed");
        return;
    }
    // One session, one get per file.
    std::string commands = std::string("cd ") + kKindNames[kind];
    for (const std::string& name : fixture.Names(kind))
        commands += "; get " + name + " /dev/null";
    const std::string command = "smbclient //127.0.0.1/images -p " + std::to_string(fixture.share.Port()) + " -U " +
                                shareserver::ShareServer::User() + "%secret -m SMB3 -c '" + commands +
                                "' > /dev/null 2>&1";
    for (auto _ : state)
        if (testkit::RunTool(command) != 0)
            state.SkipWithError("smbclient failed");
}

void BM_VolumeWorkerPauses(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kWorkerTurns; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Without the worker: one thread reads the native volume's files and makes the worker's 1 ms
// pauses, as the series' reads with pauses stand beside the worker's load.
void BM_VolumeReadFilesWithPauses(benchmark::State& state)
{
    VolumeFixture* ready = ReadyFixture(state, kLocal, 0);
    if (ready == nullptr)
        return;
    VolumeFixture& fixture = *ready;
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const std::string& name : fixture.Names(0)) {
            const fs::path path = fixture.Folder(0) / name;
            buffer.resize(static_cast<size_t>(fs::file_size(path)));
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr || std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
                state.SkipWithError("a file could not be read");
            if (file != nullptr)
                std::fclose(file);
            benchmark::DoNotOptimize(buffer.data());
        }
        for (int i = 0; i < kWorkerTurns; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

BENCHMARK(BM_VolumeThroughWorker)
    ->ArgsProduct({{kLocal, kWeb, kShare}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_VolumeReadFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VolumeCurlRanges)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VolumeSmbclientGet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VolumeWorkerPauses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VolumeReadFilesWithPauses)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

void PrintVolumeRatios(const benchkit::RatioReporter& reporter)
{
    const char* const peers[3] = {"BM_VolumeReadFiles", "BM_VolumeCurlRanges", "BM_VolumeSmbclientGet"};
    const char* const peerNames[3] = {"one thread's reads", "curl's ranges", "smbclient's gets"};
    const std::optional<double> pauses = reporter.time("BM_VolumeWorkerPauses/real_time");
    reporter.printRatio(std::to_string(kWorkerTurns) + " worker pauses of 1 ms", "pauses / (reads + pauses)",
                        "BM_VolumeWorkerPauses/real_time", "BM_VolumeReadFilesWithPauses/real_time");
    for (int kind = 0; kind < 2; ++kind) {
        for (int source = 0; source < 3; ++source) {
            const std::string ours =
                "BM_VolumeThroughWorker/" + std::to_string(source) + "/" + std::to_string(kind) + "/real_time";
            const std::string peer = std::string(peers[source]) + "/" + std::to_string(kind) + "/real_time";
            const std::string what = std::to_string(kSlices) + "-slice CT volume, " + (kind == 0 ? "native" : "JPEG lossless") +
                                     ", " + kSourceNames[source];
            reporter.printRatio(what, std::string("worker / ") + peerNames[source], ours, peer,
                                kind == 0 ? "<= 1.5" : "");
            const std::optional<double> a = reporter.time(ours);
            const std::optional<double> b = reporter.time(peer);
            if (a && b && pauses && *b + *pauses > 0)
                std::printf("%s: worker / (%s + %d worker pauses of 1 ms) = %.3f\n", what.c_str(), peerNames[source],
                            kWorkerTurns, *a / (*b + *pauses));
        }
    }
}

void Teardown()
{
    VolumeFixture::Instance().reset();
}

} // namespace volumebench
