// One dilation of a full 512 x 512 x 300 object (64 x 64 x 16 in the tests' short pass) against
// scipy.ndimage.binary_dilation with the same cube, and the object's ".msk" save against Python's
// zlib.compress at level 1 of the same slices, in one run. Only the peers' measured step counts,
// not the start of Python. A full object's slices are all alike, and the save compresses a slice
// equal to the one before it only once; so the save of a slanted cylinder, every slice its own,
// shows what zlib alone gives.
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "common/RatioReporter.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int kBenchW = benchkit::SmokeOr(64, 512), kBenchH = benchkit::SmokeOr(64, 512), kBenchD = benchkit::SmokeOr(16, 300);

std::string BenchSize(int dimensions)
{
    std::string size = std::to_string(kBenchW) + " " + std::to_string(kBenchH);
    return dimensions == 3 ? size + " " + std::to_string(kBenchD) : size;
}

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
    const std::string command = "/usr/bin/python3 '" + Scene().script.string() + "' dilate " + BenchSize(3);
    benchkit::RunTimedPeer(state, command, "scipy did not run");
}
BENCHMARK(BM_Dilate_Scipy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void SaveMaskFiles(benchmark::State& state)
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

void BM_SaveMask_Corbant(benchmark::State& state)
{
    SaveMaskFiles(state);
}
BENCHMARK(BM_SaveMask_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void CompressWithPython(benchmark::State& state)
{
    MaskBenchScene& s = Scene();
    const fs::path raw = s.env.folder / "mask.raw";
    WriteBytes(raw, s.scene.ReadMask());
    const std::string command = "/usr/bin/python3 '" + s.script.string() + "' compress '" + raw.string() + "' " + BenchSize(2);
    benchkit::RunTimedPeer(state, command, "Python did not run");
}

void BM_SaveMask_PythonZlib(benchmark::State& state)
{
    CompressWithPython(state);
}
BENCHMARK(BM_SaveMask_PythonZlib)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The object becomes a cylinder of radius height / 3 whose axis moves one voxel in x per slice.
void MakeSlantedCylinder()
{
    ObjectScene& scene = Scene().scene;
    std::vector<unsigned char> bytes(scene.SliceBytes() * static_cast<size_t>(kBenchD));
    const long radius = kBenchH / 3, cy = kBenchH / 2;
    for (int z = 0; z < kBenchD; ++z) {
        const long cx = kBenchW / 2 - kBenchD / 2 + z;
        unsigned char* slice = bytes.data() + scene.SliceBytes() * static_cast<size_t>(z);
        for (long y = 0; y < kBenchH; ++y)
            for (long x = 0; x < kBenchW; ++x)
                slice[y * kBenchW + x] = (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius ? 0xFF : 0xFD;
    }
    scene.WriteMask(bytes);
}

void BM_SaveCylinder_Corbant(benchmark::State& state)
{
    static const bool made = (MakeSlantedCylinder(), true);
    (void)made;
    SaveMaskFiles(state);
}
BENCHMARK(BM_SaveCylinder_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SaveCylinder_PythonZlib(benchmark::State& state)
{
    CompressWithPython(state);
}
BENCHMARK(BM_SaveCylinder_PythonZlib)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string size = std::to_string(kBenchW) + " x " + std::to_string(kBenchH);
    // Ours first, as bench/run reads each pair: our time over the peer's.
    reporter.printRatio("one dilation of a full " + size + " x " + std::to_string(kBenchD) + " object", "Corbant / scipy",
                        "BM_Dilate_Corbant/iterations:2/real_time", "BM_Dilate_Scipy/iterations:2/manual_time", "at most 0.5");
    reporter.printRatio("the object's mask file, " + std::to_string(kBenchD + 2) + " slices of " + size, "Corbant / Python zlib",
                        "BM_SaveMask_Corbant/iterations:3/real_time", "BM_SaveMask_PythonZlib/iterations:3/manual_time", "at most 1");
    reporter.printRatio("the mask file of a slanted cylinder, every slice its own", "Corbant / Python zlib",
                        "BM_SaveCylinder_Corbant/iterations:3/real_time", "BM_SaveCylinder_PythonZlib/iterations:3/manual_time");
    benchmark::Shutdown();
    return 0;
}
