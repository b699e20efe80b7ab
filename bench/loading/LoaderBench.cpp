// Loading a study of 512 x 512 16-bit images from disc through the loader's worker into the
// pixel store, beside reading the same bytes alone and reading them with the worker's pause of
// 1 ms per order. Aim: the worker within 1.5 times the reads plus the pauses.
// The pipeline on all cores: 500 CT images, native and JPEG lossless, each header read and its
// frame order processed in place of the worker (no pause), one loader per core, beside reading
// the same files on as many threads and the toolkit decoding them in-process. Aim: the native
// frame stage within 1.5 times the reads. A further peer reads each frame into a fresh block
// of its own from the system, as a frame kept in memory must be: the stage's floor.
// A one-frame CT declaring a million and two billion frames, beside the same file declaring
// one. Aim: within 1.5 times, with no growth of the peak memory.
#include "VolumeBench.h"
#include "base/UsableCores.h"

#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/VirtualMemory.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VMemoryManager.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmjpeg/djdecode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 512;
constexpr int kColumns = 512;

class BenchSystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        if (out != nullptr && texts.count(key) != 0)
            *static_cast<CString*>(out) = texts[key];
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 64.0; }
    int IsShiftDelayEnabled() override { return 0; }
    std::map<UINT, CString> texts;
};

class BenchSiteProfile : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
};

class BenchDataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return current; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString) override { return current; }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    CString GetCurrentStudyUID() override { return current != nullptr ? uid : CString(); }
    CVDataStudyInfo* current = nullptr;
    CString uid;
};

// The host objects, answered through both lookups.
struct BenchHost : CXQuenrrAdarov {
    static std::map<UINT, void*>& Objects()
    {
        static std::map<UINT, void*> objects;
        return objects;
    }
    static void* Find(UINT id)
    {
        const auto found = Objects().find(id);
        return found == Objects().end() ? nullptr : found->second;
    }
    static void* FindInt(int id) { return Find(static_cast<UINT>(id)); }
    static void Install()
    {
        SetGlobalObjectToAPI(&Find);
        SetGlobalObjectInterface(&FindInt);
        SetViewerObjectInterface(&FindInt);
    }
};

// The files of one run: copies of one image, each a file of its own.
class Fixture {
public:
    static Fixture& Get()
    {
        static Fixture fixture;
        return fixture;
    }
    const std::vector<std::string>& Files() const { return m_files; }
    // The first 500 files again, JPEG lossless (first order, selection value 1).
    const std::vector<std::string>& JpegFiles() const { return m_jpegFiles; }
    CDcmObject* JpegHeader() { return &m_jpegHeader; }
    DWORD Offset() const { return m_offset; }
    DWORD Size() const { return m_size; }
    CDcmObject* Header() { return &m_header; }
    CDcmApp* App() { return &m_app; }

private:
    Fixture() : m_folder("pelidor-bench-loading")
    {
        CDcmApp::DcmInit();
        m_app.Register(L"LOADER_BENCH");
        const fs::path raw = m_folder.path() / "pixels.raw";
        {
            std::mt19937 random(1);
            std::string pixels(static_cast<size_t>(kRows) * kColumns * 2, '\0');
            for (size_t i = 0; i < pixels.size(); i += 2) {
                const unsigned value = random() % 4096;
                pixels[i] = static_cast<char>(value & 0xFF);
                pixels[i + 1] = static_cast<char>(value >> 8);
            }
            std::ofstream(raw, std::ios::binary) << pixels;
        }
        const fs::path dump = m_folder.path() / "image.dump";
        std::ofstream(dump) << "(0002,0010) UI =LittleEndianExplicit\n(0008,0016) UI =CTImageStorage\n"
                            << "(0008,0018) UI [1.2.826.0.1.3680043.2.1125.99.1]\n(0008,0060) CS [CT]\n"
                            << "(0028,0002) US 1\n(0028,0004) CS [MONOCHROME2]\n(0028,0010) US " << kRows << "\n"
                            << "(0028,0011) US " << kColumns << "\n(0028,0100) US 16\n(0028,0101) US 12\n"
                            << "(0028,0102) US 11\n(0028,0103) US 0\n(7fe0,0010) OW =" << raw.string() << "\n";
        const fs::path image = m_folder.path() / "image.dcm";
        const std::string command = "dump2dcm +te '" + dump.string() + "' '" + image.string() + "'";
        if (std::system(command.c_str()) != 0)
            return;
        long stop = 0;
        m_header.Open(CString(image.wstring().c_str()));
        m_header.ReadFileUptoTag(m_app, 0x7FE0000F, &stop);
        m_size = static_cast<DWORD>(kRows) * kColumns * 2;
        m_offset = static_cast<DWORD>(fs::file_size(image)) - m_size;
        for (int i = 0; i < 1000; ++i) {
            const fs::path copy = m_folder.path() / ("image" + std::to_string(i) + ".dcm");
            fs::copy_file(image, copy, fs::copy_options::overwrite_existing);
            m_files.push_back(copy.string());
        }
        const fs::path jpeg = m_folder.path() / "jpeg.dcm";
        if (std::system(("dcmcjpeg +e1 '" + image.string() + "' '" + jpeg.string() + "'").c_str()) != 0)
            return;
        m_jpegHeader.Open(CString(jpeg.wstring().c_str()));
        m_jpegHeader.ReadFileUptoTag(m_app, 0x7FE0000F, &stop);
        for (int i = 0; i < 500; ++i) {
            const fs::path copy = m_folder.path() / ("jpeg" + std::to_string(i) + ".dcm");
            fs::copy_file(jpeg, copy, fs::copy_options::overwrite_existing);
            m_jpegFiles.push_back(copy.string());
        }
    }

    benchkit::ScratchFolder m_folder;
    CDcmApp m_app;
    CDcmObject m_header;
    std::vector<std::string> m_files;
    CDcmObject m_jpegHeader;
    std::vector<std::string> m_jpegFiles;
    DWORD m_offset = 0;
    DWORD m_size = 0;
};

// A study of n instances at the fixture's files, as a worklist answer gives it. With known
// frames the records already hold where each frame lies (the worker bench reads no header).
std::unique_ptr<CVDataStudyInfo> MakeStudy(int count, bool jpeg = false, bool knownFrames = true)
{
    Fixture& fixture = Fixture::Get();
    const std::vector<std::string>& files = jpeg ? fixture.JpegFiles() : fixture.Files();
    auto study = std::make_unique<CVDataStudyInfo>();
    auto* series = new CVDataSeriesInfo;
    series->AddInstanceUID(L"1.2.826.0.1.3680043.2.1125.99");
    series->SetModality(L"CT");
    series->SetParentStudy(study.get());
    study->AddSeries(series, 0);
    for (int i = 0; i < count && i < static_cast<int>(files.size()); ++i) {
        CDcmObject* header = jpeg ? fixture.JpegHeader() : fixture.Header();
        auto* instance = new CVDataInstanceInfo(i, header, nullptr, 0, 0, series, 0);
        instance->Identity().SetParentStudy(study.get());
        instance->Identity().GetFilePathList().push_back(
            CString(fs::path(files[static_cast<size_t>(i)]).wstring().c_str()));
        instance->Locations().GetShareNames().push_back(CString());
        instance->Locations().GetVolumeCodes().push_back(CString());
        instance->Locations().GetTransferSyntaxes().push_back(jpeg ? L"1.2.840.10008.1.2.4.70"
                                                                   : L"1.2.840.10008.1.2.1");
        if (knownFrames) {
            instance->GetFrameInfo(0)->SetFrameOffset(fixture.Offset(), 0);
            instance->GetFrameInfo(0)->SetFrameSize(fixture.Size(), 0);
        }
        series->AddInstance(instance);
    }
    return study;
}

bool AllDecoded(CVDataSeriesInfo* series)
{
    for (int i = series->GetInstanceCount() - 1; i >= 0; --i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        CLImage* image = instance->GetImageData();
        int state = -1;
        if (image->GetFrameDataCount() > 0) {
            state = image->LockFrameData(0)->m_nState;
            image->UnlockFrameData(0);
        }
        instance->ReleaseImageData();
        if (state != FDS_DECODED && state != FDS_ERROR)
            return false;
    }
    return true;
}

void BM_LoadThroughWorker(benchmark::State& state)
{
    static BenchSystemInfo info;
    static BenchSiteProfile profile;
    static BenchDataManager manager;
    BenchHost::Objects() = {{1000, Fixture::Get().App()}, {1001, &info}, {1014, &profile}, {5012, &manager}};
    BenchHost::Install();
    info.texts[10000] = CString(fs::temp_directory_path().wstring().c_str()) + L"/";
    info.texts[10005] = info.texts[10000];
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CVDataStudyInfo> study = MakeStudy(count);
        manager.current = study.get();
        manager.uid = L"1.2.826.0.1.3680043.2.1125.99";
        auto loader = std::make_unique<CVLoader>();
        state.ResumeTiming();
        loader->StartLoader();
        loader->StartLoading();
        while (!AllDecoded(study->GetSeriesInfo(0)))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.PauseTiming();
        loader->StopLoader();
        loader.reset();
        manager.current = nullptr;
        study.reset();
        state.ResumeTiming();
    }
    CVLoaderNotifier::DestroyNotifier();
}

// The fixture's image as a file whose Number of Frames says `declared`: one frame it holds.
std::string DeclaringFile(long long declared)
{
    const std::string image = Fixture::Get().Files().front();
    const std::string file = fs::path(image).parent_path() / ("declaring" + std::to_string(declared) + ".dcm");
    if (!fs::exists(file)) {
        fs::copy_file(image, file, fs::copy_options::overwrite_existing);
        const std::string command =
            "dcmodify -nb -i '(0028,0008)=" + std::to_string(declared) + "' '" + file + "' > /dev/null";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return file;
}

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A one-frame CT through the loader's worker, its header read and its frame decoded, where its
// Number of Frames says 1 (the peer), a million or two billion: the count a file declares costs
// nothing past the frames it holds. Aim: within 1.5 times the honest file, and no growth of the
// process's peak memory.
void BM_DeclaredFrames(benchmark::State& state)
{
    static BenchSystemInfo info;
    static BenchSiteProfile profile;
    static BenchDataManager manager;
    BenchHost::Objects() = {{1000, Fixture::Get().App()}, {1001, &info}, {1014, &profile}, {5012, &manager}};
    BenchHost::Install();
    info.texts[10000] = CString(fs::temp_directory_path().wstring().c_str()) + L"/";
    info.texts[10005] = info.texts[10000];
    const std::string file = DeclaringFile(state.range(0));
    if (file.empty()) {
        state.SkipWithError("dcmodify failed");
        return;
    }
    const long rssBefore = MaxRssKb();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CVDataStudyInfo> study = MakeStudy(1, false, false);
        CVDataInstanceInfo* instance = study->GetSeriesInfo(0)->GetInstanceInfo(0);
        instance->Identity().GetFilePathList().front() = CString(fs::path(file).wstring().c_str());
        manager.current = study.get();
        manager.uid = L"1.2.826.0.1.3680043.2.1125.99";
        auto loader = std::make_unique<CVLoader>();
        state.ResumeTiming();
        loader->StartLoader();
        loader->StartLoading();
        while (!AllDecoded(study->GetSeriesInfo(0)))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.PauseTiming();
        frames = instance->GetFrameCount();
        loader->StopLoader();
        loader.reset();
        manager.current = nullptr;
        study.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["peak_growth_mb"] = static_cast<double>(MaxRssKb() - rssBefore) / 1024.0;
    CVLoaderNotifier::DestroyNotifier();
}

void ReadFrames(int count, bool pause)
{
    Fixture& fixture = Fixture::Get();
    std::vector<char> buffer(fixture.Size());
    for (int i = 0; i < count; ++i) {
        std::FILE* file = std::fopen(fixture.Files()[static_cast<size_t>(i)].c_str(), "rb");
        std::fseek(file, static_cast<long>(fixture.Offset()), SEEK_SET);
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
        if (pause)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BM_ReadBytes(benchmark::State& state)
{
    for (auto _ : state)
        ReadFrames(static_cast<int>(state.range(0)), false);
}

void BM_ReadBytesWithPauses(benchmark::State& state)
{
    for (auto _ : state)
        ReadFrames(static_cast<int>(state.range(0)), true);
}

const int kPipelineImages = benchkit::SmokeOr(50, 500);

int PipelineThreads() { return UsableCores(); }

// User and system time of the waited-for child processes so far.
double ChildrenCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Megabytes of fresh pages the waited-for child processes took so far (one minor fault a page).
double ChildrenFreshMb()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_minflt) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The frames' own bytes of the pipeline's images, for the fresh pages beside them.
double FramesMb()
{
    return static_cast<double>(kPipelineImages) * Fixture::Get().Size() / 1048576.0;
}

// Runs job(first, step) on every core and waits for all.
template <class Job>
void OnAllCores(const Job& job)
{
    const int threads = PipelineThreads();
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back(job, t, threads);
    for (std::thread& thread : running)
        thread.join();
}

// One core's share of the study through the loader: each instance's header read, then its
// frame order processed as the worker would, without its pause. 0 when every frame of the
// share ended decoded; with frames false only the headers are read (always 0).
int ProcessShare(CVLoader& loader, CVDataSeriesInfo* series, int first, int step, bool frames = true)
{
    CString header(L"header");
    CString caller(L"bench");
    CString type(L"0");
    // Frame after frame, as the worker's batch does.
    const CVMemoryManager::AllocationRun run(*loader.GetMemoryManager());
    for (int i = first; i < series->GetInstanceCount(); i += step) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        void* out = nullptr;
        loader.Request(LTT_LUMEQ_HEADER, instance, header, type, &out, 0, 0, 1);
        if (!frames)
            continue;
        loader.Request(LTT_IMAGE, instance->GetFrameInfo(0), caller, type, &out, nullptr, 0);
        while (loader.OrderQueueOf(0).GetCount() > 0)
            loader.ProcessOneOrder();
        CLImage* image = instance->GetImageData();
        const int state = image->GetFrameDataCount() > 0 ? image->LockFrameData(0)->m_nState : -1;
        if (image->GetFrameDataCount() > 0)
            image->UnlockFrameData(0);
        instance->ReleaseImageData();
        if (state != FDS_DECODED)
            return 1;
    }
    return 0;
}

// Runs share(first, step) in a child process per core, each ending at once with the share's
// result as its exit code: its threads and memory go with it. True when every share gave 0.
template <class Share>
bool InChildProcesses(const Share& share)
{
    const int processes = PipelineThreads();
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(share(p, processes));
        if (child > 0)
            children.push_back(child);
    }
    bool ok = static_cast<int>(children.size()) == processes;
    for (const pid_t child : children) {
        int status = 0;
        ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

// The loader and its notifier are one per process, so each core's share runs in a process of
// its own, forked with the study records already made; true when every share decoded.
bool ProcessOnAllCores(CVDataSeriesInfo* series, bool frames = true)
{
    return InChildProcesses([series, frames](int first, int step) {
        auto* loader = new CVLoader;
        return ProcessShare(*loader, series, first, step, frames);
    });
}

// Fresh pages of the same processes reading the headers alone: their start-up, the header
// records and the pages a forked child copies from its parent, none of which is the frames'.
double HeadersOnlyFreshMb()
{
    std::unique_ptr<CVDataStudyInfo> study = MakeStudy(kPipelineImages, false, false);
    const double before = ChildrenFreshMb();
    ProcessOnAllCores(study->GetSeriesInfo(0), false);
    return ChildrenFreshMb() - before;
}

// The floor of the native frame stage, in processes as the pipeline runs: per image one
// fresh block of exactly the frame's bytes from the system, filled by reading the file.
int FillFreshBlocks(int first, int step)
{
    const Fixture& fixture = Fixture::Get();
    const SIZE_T frameSize = fixture.Size();
    std::vector<void*> kept;
    for (int i = first; i < kPipelineImages; i += step) {
        void* pixels = VirtualAlloc(nullptr, frameSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        std::FILE* file = std::fopen(fixture.Files()[static_cast<size_t>(i)].c_str(), "rb");
        if (pixels == nullptr || file == nullptr)
            return 1;
        std::fseek(file, static_cast<long>(fixture.Offset()), SEEK_SET);
        const size_t read = std::fread(pixels, 1, frameSize, file);
        std::fclose(file);
        if (read != frameSize)
            return 1;
        kept.push_back(pixels);
    }
    benchmark::DoNotOptimize(kept.data());
    return 0;
}

void BM_FreshMemoryAllCores(benchmark::State& state)
{
    Fixture::Get();
    const double before = ChildrenFreshMb();
    for (auto _ : state)
        if (!InChildProcesses(FillFreshBlocks))
            state.SkipWithError("a block could not be had");
    state.counters["fresh_mb"] = benchmark::Counter(ChildrenFreshMb() - before, benchmark::Counter::kAvgIterations);
    state.counters["frames_mb"] = FramesMb();
}

void BM_PipelineAllCores(benchmark::State& state)
{
    static BenchSystemInfo info;
    static BenchSiteProfile profile;
    BenchHost::Objects() = {{1000, Fixture::Get().App()}, {1001, &info}, {1014, &profile}};
    BenchHost::Install();
    info.texts[10000] = CString(fs::temp_directory_path().wstring().c_str()) + L"/";
    info.texts[10005] = info.texts[10000];
    const bool jpeg = state.range(0) != 0;
    double childrenCpu = 0.0;
    const double freshBefore = ChildrenFreshMb();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CVDataStudyInfo> study = MakeStudy(kPipelineImages, jpeg, false);
        state.ResumeTiming();
        const double before = ChildrenCpuMs();
        const bool ok = ProcessOnAllCores(study->GetSeriesInfo(0));
        childrenCpu += ChildrenCpuMs() - before;
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("a frame did not end decoded");
        study.reset();
        state.ResumeTiming();
    }
    // The shares run in child processes, whose time the CPU column leaves out.
    state.counters["children_cpu_ms"] = benchmark::Counter(childrenCpu, benchmark::Counter::kAvgIterations);
    // The JPEG images' frames take the same bytes decoded.
    const double freshMb = (ChildrenFreshMb() - freshBefore) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fresh_mb"] = freshMb;
    state.counters["frames_mb"] = FramesMb();
    if (!jpeg)
        state.counters["frame_stage_mb"] = freshMb - HeadersOnlyFreshMb();
}

void BM_ReadFilesAllCores(benchmark::State& state)
{
    const std::vector<std::string>& files = state.range(0) != 0 ? Fixture::Get().JpegFiles() : Fixture::Get().Files();
    for (auto _ : state)
        OnAllCores([&files](int first, int step) {
            std::vector<char> buffer;
            for (int i = first; i < kPipelineImages; i += step) {
                std::FILE* file = std::fopen(files[static_cast<size_t>(i)].c_str(), "rb");
                if (file == nullptr)
                    continue;
                buffer.resize(static_cast<size_t>(fs::file_size(files[static_cast<size_t>(i)])));
                benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
                std::fclose(file);
            }
        });
}

void BM_ToolkitDecodeAllCores(benchmark::State& state)
{
    const std::vector<std::string>& files = state.range(0) != 0 ? Fixture::Get().JpegFiles() : Fixture::Get().Files();
    for (auto _ : state)
        OnAllCores([&files](int first, int step) {
            for (int i = first; i < kPipelineImages; i += step) {
                DcmFileFormat format;
                if (format.loadFile(files[static_cast<size_t>(i)].c_str()).bad())
                    continue;
                DcmDataset* data = format.getDataset();
                data->chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
                const Uint16* pixels = nullptr;
                data->findAndGetUint16Array(DCM_PixelData, pixels);
                benchmark::DoNotOptimize(pixels);
            }
        });
}

BENCHMARK(BM_PipelineAllCores)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFilesAllCores)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreshMemoryAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToolkitDecodeAllCores)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadThroughWorker)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeclaredFrames)->Arg(1)->Arg(1000000)->Arg(2000000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBytes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBytesWithPauses)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The volume benchmarks' notifications reach a window of their own.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DJDecoderRegistration::registerCodecs();
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"100", "1000"}) {
        const std::string suffix = std::string("/") + n + "/real_time";
        reporter.printRatio(std::string(n) + " images", "worker / reads", "BM_LoadThroughWorker" + suffix,
                            "BM_ReadBytes" + suffix);
        reporter.printRatio(std::string(n) + " images", "worker / (reads + 1 ms pauses)", "BM_LoadThroughWorker" + suffix,
                            "BM_ReadBytesWithPauses" + suffix, "<= 1.5");
    }
    for (const char* kind : {"0", "1"}) {
        const std::string suffix = std::string("/") + kind + "/real_time";
        const std::string what = std::string(kind[0] == '0' ? "500 CT native" : "500 CT JPEG lossless") + ", all cores";
        reporter.printRatio(what, "pipeline / reads", "BM_PipelineAllCores" + suffix, "BM_ReadFilesAllCores" + suffix,
                            kind[0] == '0' ? "<= 1.5" : "");
        reporter.printRatio(what, "pipeline / toolkit decoding", "BM_PipelineAllCores" + suffix,
                            "BM_ToolkitDecodeAllCores" + suffix);
        if (kind[0] == '0')
            reporter.printRatio(what, "pipeline / reading each frame into a fresh block", "BM_PipelineAllCores" + suffix,
                                "BM_FreshMemoryAllCores/real_time");
    }
    for (const char* declared : {"1000000", "2000000000"})
        reporter.printRatio(std::string("one-frame CT declaring ") + declared + " frames", "declaring / honest",
                            std::string("BM_DeclaredFrames/") + declared + "/real_time", "BM_DeclaredFrames/1/real_time",
                            "<= 1.5");
    volumebench::PrintVolumeRatios(reporter);
    volumebench::Teardown();
    DJDecoderRegistration::cleanup();
    benchmark::Shutdown();
    return 0;
}
