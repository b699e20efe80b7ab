// The whole display pipeline from a file into a 1024 x 1024 display bitmap: a 512 x 512
// 16-bit MR frame (zoomed up) and a 3000 x 3000 CR frame (scaled down). FromFile opens the
// file, reads the frame through the modality stage and renders, as a viewer showing a new
// image does; Render repeats the render of the loaded image, as a window drag does.
// Counters: frames per second, and the time DCMTK's dcmj2pnm takes for the same window and
// output size in the same run (its whole process: it reads the file and writes a PGM besides).
// FirstImage opens and renders in a new process each time, as a reader's first image is
// (the toolkit started, nothing warm), beside dcmj2pnm and gdcmconv --raw of the same file run
// in turn with it (their whole processes; ours is timed from the open, its whole process is
// the process_ms counter) and a plain read of the file; FirstImageJpegRestarts does the same
// for the large picture as a JPEG stream with restart markers.
#include "Ostrel/XDIPP.h"

#include "Ambrel/DcmApp.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kView = 1024;

// A started toolkit with a registered application for the whole run.
struct Toolkit {
    bool started = CDcmApp::DcmInit() == DCM_SUCCESS;
    CDcmApp app;
    Toolkit() { started = started && app.Register(L"RENDER_BENCH") == DCM_SUCCESS; }
    ~Toolkit()
    {
        app.Release();
        CDcmApp::DcmExit();
    }
};

Toolkit& SharedToolkit()
{
    static Toolkit toolkit;
    return toolkit;
}

struct RenderFixture {
    std::filesystem::path dir;
    std::string file;
    double dcmj2pnmMs = 0.0;

    explicit RenderFixture(int n)
        : dir(std::filesystem::temp_directory_path() / ("pelidor_render_" + std::to_string(n) + "_" + std::to_string(::getpid())))
    {
        std::vector<std::uint16_t> values(static_cast<size_t>(n) * static_cast<size_t>(n));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                values[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] =
                    static_cast<std::uint16_t>((x * 7 + y * 3) % 4096);
            }
        }
        std::filesystem::create_directories(dir);
        file = (dir / "frame.dcm").string();
        DcmFileFormat ff;
        DcmDataset* d = ff.getDataset();
        char uid[100];
        const bool cr = n > 512;
        d->putAndInsertString(DCM_SOPClassUID, cr ? UID_ComputedRadiographyImageStorage : UID_MRImageStorage);
        d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid));
        d->putAndInsertString(DCM_Modality, cr ? "CR" : "MR");
        d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        d->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(n));
        d->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(n));
        d->putAndInsertUint16(DCM_BitsAllocated, 16);
        d->putAndInsertUint16(DCM_BitsStored, 12);
        d->putAndInsertUint16(DCM_HighBit, 11);
        d->putAndInsertUint16(DCM_PixelRepresentation, 0);
        d->putAndInsertString(DCM_WindowCenter, "2048");
        d->putAndInsertString(DCM_WindowWidth, "4096");
        d->putAndInsertUint16Array(DCM_PixelData, values.data(), static_cast<unsigned long>(values.size()));
        ff.saveFile(file.c_str(), EXS_LittleEndianExplicit);
        const std::string command = "dcmj2pnm +Wi 1 +Sxv " + std::to_string(kView) + " " + file + " "
                                    + (dir / "out.pgm").string() + " >/dev/null 2>&1";
        const int runs = benchkit::SmokeOr(1, 5);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) {
            if (std::system(command.c_str()) != 0) {
                dcmj2pnmMs = -1.0;
                break;
            }
        }
        if (dcmj2pnmMs == 0.0) {
            dcmj2pnmMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
        }
    }
    ~RenderFixture() { std::filesystem::remove_all(dir); }
    RenderFixture(const RenderFixture&) = delete;
    RenderFixture& operator=(const RenderFixture&) = delete;
};

const RenderFixture& Fixture(int n)
{
    static const RenderFixture small(512);
    static const RenderFixture large(3000);
    return n == 512 ? small : large;
}

void Report(benchmark::State& state, const CXDIPP& pipeline, const RenderFixture& f)
{
    CSize size;
    int channels = 0;
    pipeline.GetResultImageInfo(size, channels);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["out_w"] = size.cx;
    state.counters["out_h"] = size.cy;
    state.counters["dcmj2pnm_ms"] = f.dcmj2pnmMs;
}

// Open and render times (ms) of the probe's run over the file, and the probe's whole process;
// false when it failed.
bool ProbeFirstImage(const std::string& file, double& openMs, double& renderMs, double& processMs)
{
    const std::string command = std::string(PELIDOR_FIRST_IMAGE_PROBE) + " " + file + " " + std::to_string(kView);
    const auto start = std::chrono::steady_clock::now();
    std::FILE* probe = popen(command.c_str(), "r");
    if (probe == nullptr)
        return false;
    const int read = std::fscanf(probe, "%lf %lf", &openMs, &renderMs);
    const bool done = pclose(probe) == 0 && read == 2;
    processMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return done;
}

double PlainReadMs(const std::string& file)
{
    const auto start = std::chrono::steady_clock::now();
    // One read of the whole file, as a reader of it would, not a byte at a time.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the probe, then dcmj2pnm rendering the same window and size, then
// gdcmconv --raw writing the decoded file: on a loaded machine the three meet the same load,
// and the counters are the medians of the peers' runs beside ours.
void RunFirstImage(benchmark::State& state, const std::string& file, const std::string& window)
{
    const std::string out = file + ".out";
    const std::string dcmj2pnm = "dcmj2pnm " + window + " +Sxv " + std::to_string(kView) + " " + file + " " + out + ".pgm";
    const std::string gdcmconv = "gdcmconv --raw " + file + " " + out + ".dcm";
    double open = 0, render = 0, process = 0, openSum = 0, renderSum = 0;
    std::vector<double> ours, processes, dcmj2pnmRuns, gdcmconvRuns;
    for (auto _ : state) {
        if (!ProbeFirstImage(file, open, render, process)) {
            state.SkipWithError("the probe could not open the file");
            return;
        }
        state.SetIterationTime((open + render) / 1000.0);
        openSum += open;
        renderSum += render;
        ours.push_back(open + render);
        processes.push_back(process);
        dcmj2pnmRuns.push_back(benchkit::PeerProcessMs(dcmj2pnm));
        gdcmconvRuns.push_back(benchkit::PeerProcessMs(gdcmconv));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = openSum / n;
    state.counters["render_ms"] = renderSum / n;
    state.counters["median_ms"] = benchkit::Median(ours);
    state.counters["process_ms"] = benchkit::Median(processes);
    state.counters["plain_read_ms"] = PlainReadMs(file);
    state.counters["dcmj2pnm_ms"] = benchkit::Median(dcmj2pnmRuns);
    state.counters["gdcmconv_ms"] = benchkit::Median(gdcmconvRuns);
}

void BM_FirstImage(benchmark::State& state)
{
    RunFirstImage(state, Fixture(static_cast<int>(state.range(0))).file, "+Wi 1");
}
BENCHMARK(BM_FirstImage)->Arg(512)->Arg(3000)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 9))->Unit(benchmark::kMillisecond);

// The 3000 x 3000 picture as 8-bit baseline JPEG with a restart marker every row of blocks
// (cjpeg's stream wrapped by img2dcm), which the decoder cuts into stripes for the cores.
void BM_FirstImageJpegRestarts(benchmark::State& state)
{
    static const std::string file = [] {
        const RenderFixture& f = Fixture(3000);
        const std::string base = (f.dir / "restarts").string();
        const std::string make = "dcmj2pnm +Wm --write-raw-pnm " + f.file + " " + base + ".pgm && cjpeg -grayscale -restart 1 -outfile "
                                 + base + ".jpg " + base + ".pgm && img2dcm " + base + ".jpg " + base + ".dcm";
        return std::system((make + " >/dev/null 2>&1").c_str()) == 0 ? base + ".dcm" : std::string();
    }();
    if (file.empty()) {
        state.SkipWithError("cjpeg or img2dcm could not make the fixture");
        return;
    }
    RunFirstImage(state, file, "+Wm");
}
BENCHMARK(BM_FirstImageJpegRestarts)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 9))->Unit(benchmark::kMillisecond);

void BM_DisplayPipelineFromFile(benchmark::State& state)
{
    Toolkit& toolkit = SharedToolkit();
    const RenderFixture& f = Fixture(static_cast<int>(state.range(0)));
    CXDIPP pipeline;
    const CString path(f.file.c_str());
    for (auto _ : state) {
        if (!toolkit.started || pipeline.Initialize(&toolkit.app, path, CSize(kView, kView), 0) != DTM_SUCCESS
            || pipeline.Render() != DTM_SUCCESS) {
            state.SkipWithError("pipeline refused the file");
            return;
        }
        benchmark::ClobberMemory();
    }
    Report(state, pipeline, f);
}
BENCHMARK(BM_DisplayPipelineFromFile)->Arg(512)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_DisplayPipelineRender(benchmark::State& state)
{
    Toolkit& toolkit = SharedToolkit();
    const RenderFixture& f = Fixture(static_cast<int>(state.range(0)));
    CXDIPP pipeline;
    if (!toolkit.started
        || pipeline.Initialize(&toolkit.app, CString(f.file.c_str()), CSize(kView, kView), 0) != DTM_SUCCESS) {
        state.SkipWithError("pipeline refused the file");
        return;
    }
    for (auto _ : state) {
        pipeline.Render();
        benchmark::ClobberMemory();
    }
    Report(state, pipeline, f);
}
BENCHMARK(BM_DisplayPipelineRender)->Arg(512)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
