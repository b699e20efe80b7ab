// Volume rendering of the CT phantom of the volume view test (512 x 512 x 200 at 512 x 512
// pixels; 64 x 64 x 40 at 64 pixels in the tests' short pass), placed in the caster's GCS (one
// unit a pixel, centred) for VTK as well: 20 frames, the camera turning 2
// degrees a frame, our refinement pass at scale 1.0 on every core against VTK 9 with the same
// volume, transfer function, one-voxel sampling, shading and camera, in one run: the processor's
// vtkFixedPointVolumeRayCastMapper on all threads and vtkGPUVolumeRayCastMapper on the X server's
// OpenGL (llvmpipe under Xvfb). Also the interactive passes of a drag as frames a second, and
// the volume built from the decoded frames (each slice a block of its own, as the loader keeps
// them: index tables and block value ranges, the frames read in place) against copying the
// frames' bytes into one block. The MPR unit's first picture once the volume is there (its four
// cells of 512 x 512 resliced and windowed) against VTK's vtkImageReslice of the same planes, and
// what the viewer holds resident with a 200-image 512 x 512 CT in MPR.
#include "api/render3d/tests/ParamFixture.h"
#include "base/UsableCores.h"
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/V3DPerspectiveRenderer.h"
#include "api/render3d/V3DPerspectiveViewingParam.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "units3d/mpr/VolumeReslicer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int kSide = benchkit::SmokeOr(64, 512), kSlices = benchkit::SmokeOr(40, 200), kView = benchkit::SmokeOr(64, 512);
const int kFrames = benchkit::SmokeOr(3, 20);
// Each peer run starts an X server and Python: one run in the short pass. llvmpipe takes
// minutes for the twenty frames: one run of it.
const int kRuns = benchkit::SmokeOr(1, 2);
constexpr int kGpuRuns = 1;
constexpr double kPi = 3.14159265358979323846;

// The phantom of the volume view test, scaled to the side: body, two lungs and the spine.
std::vector<short> Phantom(int w, int h, int d)
{
    std::vector<short> hu(static_cast<size_t>(w) * h * d);
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, sx = w / 512.0, sy = h / 512.0;
    for (int k = 0; k < d; ++k) {
        const double z = (k - d / 2.0) * 300.0 / d;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double v = -1000.0;
                if (std::pow((x - cx) / (220.0 * sx), 2) + std::pow((y - cy) / (160.0 * sy), 2) <= 1.0)
                    v = 40.0;
                for (int side = -1; side <= 1; side += 2)
                    if (std::pow((x - cx - side * 95 * sx) / (70.0 * sx), 2) + std::pow((y - cy + 10 * sy) / (100.0 * sy), 2) +
                            std::pow(z / 130.0, 2) <= 1.0)
                        v = -800.0;
                if (std::pow(x - cx, 2) + std::pow(y - cy - 100 * sy, 2) <= std::pow(28.0 * sx, 2))
                    v = 700.0 + 2.0 * (k % 7);
                hu[(static_cast<size_t>(k) * h + y) * w + x] = static_cast<short>(v);
            }
    }
    return hu;
}

class BenchCamera : public CV3DPerspectiveViewingParam {
public:
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10410) {
            ++pictures;
            return 2;
        }
        return CV3DPerspectiveViewingParam::SetParam(id, value, extra);
    }
    int pictures = 0;
};

// The caster with its worker pool, one pass at a time on the calling thread.
class BenchCaster : public CV3DPerspectiveRenderer {
public:
    BenchCaster() : CV3DPerspectiveRenderer(0, UsableCores()) {}
    ~BenchCaster() override { EndThread(); }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    int RenderGPUImage(unsigned char*, int, int) override { return 0; }
    int RenderGPUColonImage(unsigned char*, int, int) override { return 0; }
    void StartWorkers() { InitThread(); }
    int Pass(CV3DPerspectiveViewingParam& camera, int level)
    {
        DropObject(m_current);
        m_current = _THREAD_QUEUE{};
        m_current.level = level;
        m_current.object = camera.Duplicate();
        return Render();
    }
};

struct RenderScene {
    RenderScene() : relation(kSide, kSide, kSlices, 0.7 * 512 / kSide, 300.0 / kSlices), hu(Phantom(kSide, kSide, kSlices))
    {
        std::vector<long long> offsets;
        for (int k = 0; k < kSlices; ++k)
            offsets.push_back(2LL * k * kSide * kSide);
        const auto [lo, hi] = std::minmax_element(hu.begin(), hu.end());
        minimum = *lo;
        relation.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(hu.data()), kSide, kSide, 2, *lo, *hi, offsets);
        relation.relations.parameter = &camera;
        relation.Relate(&camera, kView, kView);
        // The default CT function, which the peer is handed as the table the caster reads.
        auto* otf = dynamic_cast<CVOTFParam*>(relation.unit->GetVolumeObject()->GetOTFParamSet()->GetChildParam(0));
        ok = otf != nullptr && otf->Reset(0) == 2;
        if (ok) {
            std::vector<float> table(4 * static_cast<size_t>(otf->GetTableLength()));
            otf->GetParam(CVParamIDGen::GenID(CString(), 0, 10201, 0), table.data(), nullptr);
            tablePath = scratch.path() / "colour_table.bin";
            std::ofstream(tablePath, std::ios::binary)
                .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size() * 4));
        }
        CString field(L"80"); // 40 degrees
        camera.SetParam(34033, &field, nullptr);
        Turn(0);
        ok = ok && caster.InitVolume() == 2;
        caster.StartWorkers();
    }
    // The camera 450 mm from the centre, in front of it, turned about the head-foot axis.
    void Turn(int frame)
    {
        const double a = frame * 2.0 * kPi / 180.0;
        double place[9] = {450 * std::sin(a), -450 * std::cos(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
        camera.SetParam(34003, place, nullptr);
    }
    std::string PeerCommand(const char* kind) const { return PeerCommand(kind, kView, kFrames); }
    std::string PeerCommand(const char* kind, int view, int frames) const
    {
        const fs::path script = fs::path(BENCH_SOURCE_DIR) / "volumerender" / "volume_render_peer.py";
        const fs::path xvfb = fs::path(BENCH_SOURCE_DIR).parent_path() / "testkit" / "xvfb-run";
        return "'" + xvfb.string() + "' /usr/bin/python3 '" + script.string() + "' " + kind + " '" + tablePath.string() +
               "' " + std::to_string(minimum) + " " + std::to_string(kSide) + " " + std::to_string(kSide) + " " +
               std::to_string(kSlices) + " " + std::to_string(view) + " " + std::to_string(frames);
    }

    benchkit::ScratchFolder scratch{"volume_render"};
    VolumeRelation relation;
    std::vector<short> hu;
    int minimum = 0;
    fs::path tablePath;
    BenchCamera camera;
    BenchCaster caster;
    bool ok = false;
};

RenderScene& Scene()
{
    static RenderScene scene;
    return scene;
}

void BM_Frames_Corbant(benchmark::State& state)
{
    RenderScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError("the caster took no volume");
        return;
    }
    for (auto _ : state)
        for (int frame = 1; frame <= kFrames; ++frame) {
            s.Turn(frame);
            s.caster.SetLastInteractivePass(0.001, 1.0); // a refinement at scale 1.0
            if (s.caster.Pass(s.camera, 2) != 1 || s.caster.GetCurrentScale() != 1.0)
                state.SkipWithError("a pass failed");
        }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frames_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kRuns);

void BM_Frames_VtkFixedPoint(benchmark::State& state)
{
    benchkit::RunTimedPeer(state, Scene().PeerCommand("fixed"), "VTK's processor mapper did not run");
}
BENCHMARK(BM_Frames_VtkFixedPoint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

void BM_Frames_VtkGpu(benchmark::State& state)
{
    benchkit::RunTimedPeer(state, Scene().PeerCommand("gpu"), "VTK's OpenGL mapper did not run");
}
BENCHMARK(BM_Frames_VtkGpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kGpuRuns);

// Interactive passes while the camera turns, each scaled from the one before: the mean of the
// last ten, after the scale has settled, is what a drag feels.
void BM_InteractivePass_Corbant(benchmark::State& state)
{
    RenderScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError("the caster took no volume");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.caster.SetLastInteractivePass(0.2, 0.15);
        for (int frame = 0; frame < 10; ++frame) {
            s.Turn(frame);
            s.caster.Pass(s.camera, 1);
        }
        state.ResumeTiming();
        for (int frame = 10; frame < 20; ++frame) {
            s.Turn(frame);
            if (s.caster.Pass(s.camera, 1) != 1)
                state.SkipWithError("a pass failed");
        }
    }
    double seconds = 0, scale = 0;
    s.caster.GetLastInteractivePass(seconds, scale);
    state.counters["scale"] = scale;
}
BENCHMARK(BM_InteractivePass_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// VTK's fixed-point caster turning through ten frames at the size the interactive passes
// settled on (the caster's scale of the view's side).
void BM_InteractivePass_VtkFixedPoint(benchmark::State& state)
{
    RenderScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError("the caster took no volume");
        return;
    }
    s.caster.SetLastInteractivePass(0.2, 0.15);
    for (int frame = 0; frame < 10; ++frame) {
        s.Turn(frame);
        s.caster.Pass(s.camera, 1);
    }
    double seconds = 0, scale = 0;
    s.caster.GetLastInteractivePass(seconds, scale);
    const int view = std::max(16, static_cast<int>(std::lround(kView * scale)));
    state.counters["view"] = view;
    benchkit::RunTimedPeer(state, s.PeerCommand("fixed", view, 10), "VTK's processor mapper did not run");
}
BENCHMARK(BM_InteractivePass_VtkFixedPoint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The scene's slices as decoded frames, each in a block of its own, and one block of their size.
struct DecodedFrames {
    DecodedFrames()
    {
        const std::vector<short>& hu = Scene().hu;
        const size_t plane = static_cast<size_t>(kSide) * kSide;
        for (int k = 0; k < kSlices; ++k)
            frames.emplace_back(hu.begin() + static_cast<std::ptrdiff_t>(k * plane),
                                hu.begin() + static_cast<std::ptrdiff_t>((k + 1) * plane));
        const auto [lo, hi] = std::minmax_element(hu.begin(), hu.end());
        minimum = *lo;
        maximum = *hi;
        copy.assign(plane * kSlices, 1); // touched: the copy pays for no page faults
    }
    std::vector<std::vector<short>> frames;
    std::vector<short> copy;
    int minimum = 0;
    int maximum = 0;
};

DecodedFrames& Frames()
{
    static DecodedFrames frames;
    return frames;
}

void BM_VolumeFromFrames_Corbant(benchmark::State& state)
{
    DecodedFrames& f = Frames();
    CVVolumeData volume;
    const auto* first = reinterpret_cast<const unsigned char*>(f.frames[0].data());
    for (auto _ : state) {
        std::vector<long long> offsets;
        for (const std::vector<short>& frame : f.frames)
            offsets.push_back(reinterpret_cast<const unsigned char*>(frame.data()) - first);
        if (volume.SetSamples(first, kSide, kSide, 2, f.minimum, f.maximum, std::move(offsets)) != 2 ||
            volume.BlockInitialize() != 2)
            state.SkipWithError("the volume took no frames");
    }
}
BENCHMARK(BM_VolumeFromFrames_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VolumeFromFrames_Copy(benchmark::State& state)
{
    DecodedFrames& f = Frames();
    const size_t plane = static_cast<size_t>(kSide) * kSide;
    for (auto _ : state) {
        for (size_t k = 0; k < f.frames.size(); ++k)
            std::memcpy(f.copy.data() + k * plane, f.frames[k].data(), plane * sizeof(short));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VolumeFromFrames_Copy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The MPR unit's four cells as it lays them out when the volume comes: axial, coronal and
// sagittal through the centre, and the oblique one (here turned 30 degrees about the head-foot
// axis), each fitted to its cell.
std::vector<PICTURE_PLANE> MprPlanes(const CVVolumeReslicer& reslicer, int side)
{
    const double turn = 30.0 * kPi / 180.0;
    const CVVect4D axes[4][2] = {{CVVect4D(1, 0, 0, 0), CVVect4D(0, 1, 0, 0)},
                                 {CVVect4D(1, 0, 0, 0), CVVect4D(0, 0, -1, 0)},
                                 {CVVect4D(0, 1, 0, 0), CVVect4D(0, 0, -1, 0)},
                                 {CVVect4D(std::cos(turn), std::sin(turn), 0, 0), CVVect4D(0, 0, -1, 0)}};
    std::vector<PICTURE_PLANE> planes;
    for (const auto& axis : axes) {
        PICTURE_PLANE plane;
        plane.centre = reslicer.Centre();
        plane.right = axis[0];
        plane.down = axis[1];
        plane.width = plane.height = side;
        plane.mmPerPixel = reslicer.FitScale(plane.right, plane.down, side, side);
        planes.push_back(plane);
    }
    return planes;
}

void BM_FirstMprPicture_Units3D(benchmark::State& state)
{
    RenderScene& s = Scene();
    std::vector<unsigned int> pixels(static_cast<size_t>(kView) * kView);
    for (auto _ : state) {
        CVVolumeReslicer reslicer;
        if (!reslicer.Attach(s.relation.Volume())) {
            state.SkipWithError("the reslicer took no volume");
            return;
        }
        for (const PICTURE_PLANE& plane : MprPlanes(reslicer, kView))
            reslicer.Reslice(plane, GREY_WINDOW{40.0, 400.0}, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FirstMprPicture_Units3D)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstMprPicture_VtkReslice(benchmark::State& state)
{
    benchkit::RunTimedPeer(state, Scene().PeerCommand("reslice"), "VTK's vtkImageReslice did not run");
}
BENCHMARK(BM_FirstMprPicture_VtkReslice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

// The viewer itself on a 200-image 512 x 512 CT medium with the MPR unit shown: its resident
// memory against the pixels' bytes. A run of the program under the sanitizers of the tests' short
// pass would measure them, not the viewer: that pass leaves it out (main registers it).
const double kStudyPixelMB = 200.0 * 512 * 512 * 2 / (1024.0 * 1024.0);

void BM_MprResident_Pelidor(benchmark::State& state)
{
    const fs::path script = fs::path(BENCH_SOURCE_DIR) / "volumerender" / "mpr_resident.py";
    const fs::path shell = fs::path(BENCH_SOURCE_DIR).parent_path() / "app" / "Shell" / "tests" / "x11";
    const fs::path units = fs::path(BENCH_SOURCE_DIR).parent_path() / "units3d" / "tests" / "x11";
    const std::string command = "/usr/bin/python3 " + benchkit::ShellQuoted(script.string()) + " " +
                                benchkit::ShellQuoted(shell.string()) + " " + benchkit::ShellQuoted(units.string()) +
                                " " + benchkit::ShellQuoted(PELIDOR_PROGRAM);
    double resident = -1;
    for (auto _ : state)
        resident = benchkit::PeerSeconds(command);
    if (resident <= 0) {
        state.SkipWithError("the viewer did not show the MPR unit");
        return;
    }
    state.counters["resident_MB"] = resident;
    state.counters["limit_MB"] = kStudyPixelMB * 2 + 150;
}

// Prints the viewer's resident memory in MPR beside its limit, pixels x 2 + 150 MB.
class MemoryReporter : public benchkit::RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchkit::RatioReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_name.function_name == "BM_MprResident_Pelidor" && run.counters.count("resident_MB") != 0)
                resident = run.counters.at("resident_MB");
    }
    double resident = -1;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (std::getenv("PELIDOR_BENCH_SMOKE") == nullptr)
        benchmark::RegisterBenchmark("BM_MprResident_Pelidor", BM_MprResident_Pelidor)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    MemoryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string what = std::to_string(kFrames) + " frames of a " + std::to_string(kSide) + " x " + std::to_string(kSide) +
                             " x " + std::to_string(kSlices) + " CT at " + std::to_string(kView) + " pixels";
    const std::string runs = "/iterations:" + std::to_string(kRuns);
    // Ours first, as bench/run reads each pair: our time over the peer's.
    reporter.printRatio(what, "Corbant / VTK fixed point", "BM_Frames_Corbant" + runs + "/real_time",
                        "BM_Frames_VtkFixedPoint" + runs + "/manual_time", "at most 0.5");
    reporter.printRatio(what, "Corbant / VTK OpenGL (llvmpipe)", "BM_Frames_Corbant" + runs + "/real_time",
                        "BM_Frames_VtkGpu/iterations:" + std::to_string(kGpuRuns) + "/manual_time", "at most 1");
    if (const auto pass = reporter.time("BM_InteractivePass_Corbant/iterations:1/real_time"))
        std::printf("interactive frames while dragging: %.1f a second, %.1f ms each (at least 15 a second; budget "
                    "100 ms)\n",
                    10000.0 / *pass, *pass / 10.0);
    reporter.printRatio("ten interactive frames while dragging, at the size they settled on", "Corbant / VTK fixed point",
                        "BM_InteractivePass_Corbant/iterations:1/real_time",
                        "BM_InteractivePass_VtkFixedPoint/iterations:1/manual_time");
    const std::string volume = "a volume of " + std::to_string(kSlices) + " decoded frames of " + std::to_string(kSide) +
                               " x " + std::to_string(kSide);
    reporter.printRatio(volume, "built / copying the bytes", "BM_VolumeFromFrames_Corbant/real_time",
                        "BM_VolumeFromFrames_Copy/real_time", "at most 1.5");
    const std::string mpr = "the MPR unit's first picture, four " + std::to_string(kView) + "-pixel cells of that CT";
    reporter.printRatio(mpr, "Units3D / VTK reslice", "BM_FirstMprPicture_Units3D/real_time",
                        "BM_FirstMprPicture_VtkReslice/iterations:" + std::to_string(kRuns) + "/manual_time");
    if (const auto first = reporter.time("BM_FirstMprPicture_Units3D/real_time"))
        std::printf("first MPR picture after the volume is loaded: %.1f ms (under 100 ms)\n", *first);
    if (reporter.resident > 0)
        std::printf("viewer resident in MPR with 200 x 512 x 512 CT: %.0f MB (at most pixels x 2 + 150 = %.0f MB)\n",
                    reporter.resident, kStudyPixelMB * 2 + 150);
    benchmark::Shutdown();
    return 0;
}
