// One dilation of a full 512 x 512 x 300 object against scipy.ndimage.binary_dilation with the
// same cube, and the object's ".msk" save against Python's zlib.compress at level 1 of the same
// slices, in one run. Only the peers' measured step counts, not the start of Python.
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "common/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

constexpr int kBenchW = 512, kBenchH = 512, kBenchD = 300;

struct MaskBenchScene {
    MaskBenchScene() : env("bench"), scene(kBenchW, kBenchH, kBenchD)
    {
        int slot = -1;
        scene.object->SetParam(30114, &slot, nullptr);
        script = fs::path(BENCH_SOURCE_DIR) / "render3d" / "object_mask_peer.py";
    }
    ObjectLookups env;
    ObjectScene scene;
    fs::path script;
};

MaskBenchScene& Scene()
{
    static MaskBenchScene scene;
    return scene;
}

double PeerSeconds(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char line[64] = {};
    if (!pipe || std::fgets(line, sizeof(line), pipe.get()) == nullptr)
        return -1.0;
    return std::atof(line);
}

void BM_Dilate_Corbant(benchmark::State& state)
{
    MaskBenchScene& s = Scene();
    int position = 1;
    for (auto _ : state)
        if (s.scene.object->SetParam(30116, &position, nullptr) != 2)
            state.SkipWithError("the dilation failed");
}
BENCHMARK(BM_Dilate_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_Dilate_Scipy(benchmark::State& state)
{
    const std::string command = "/usr/bin/python3 '" + Scene().script.string() + "' dilate 512 512 300";
    for (auto _ : state) {
        const double seconds = PeerSeconds(command);
        if (seconds < 0) {
            state.SkipWithError("scipy did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_Dilate_Scipy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_SaveMask_Corbant(benchmark::State& state)
{
    MaskBenchScene& s = Scene();
    for (auto _ : state) {
        IXMLDOMNodePtr root = CreateXMLDocument(L"_VolumeObject", TRUE);
        s.scene.object->SaveParam(static_cast<void*>(&root));
        const CString path = GetChildText(root, L"ObjectMask");
        if (path.IsEmpty())
            state.SkipWithError("no mask file");
        state.PauseTiming();
        fs::remove(fs::path(path.GetString()));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveMask_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SaveMask_PythonZlib(benchmark::State& state)
{
    MaskBenchScene& s = Scene();
    const fs::path raw = s.env.folder / "mask.raw";
    WriteBytes(raw, s.scene.ReadMask());
    const std::string command = "/usr/bin/python3 '" + s.script.string() + "' compress '" + raw.string() + "' 512 512";
    for (auto _ : state) {
        const double seconds = PeerSeconds(command);
        if (seconds < 0) {
            state.SkipWithError("Python did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SaveMask_PythonZlib)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("one dilation of a full 512 x 512 x 300 object", "scipy / Corbant", "BM_Dilate_Scipy/iterations:2/manual_time",
                        "BM_Dilate_Corbant/iterations:2/real_time", "at least 2");
    reporter.printRatio("the object's mask file, 302 slices of 512 x 512", "Python zlib / Corbant",
                        "BM_SaveMask_PythonZlib/iterations:3/manual_time", "BM_SaveMask_Corbant/iterations:3/real_time", "at least 1");
    benchmark::Shutdown();
    return 0;
}
