// The volume core on a 512 x 512 x 400 CT volume: the value ranges of its 4-voxel blocks (each
// folding the 5 voxels it touches) beside numpy folding the same blocks' minima and maxima axis
// by axis (whole-array operations, no per-voxel filter), and 10^7 fixed-point trilinear samples
// along rays beside scipy's map_coordinates (order 1) of the same points. The peers run in one
// Python process and only their calls are timed.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/render3d/V3DRenderer.h"
#include "api/render3d/VBlockData.h"
#include "api/render3d/VVolumeData.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// SmokeOr takes the short pass's size first and the full size second. The peer scripts are written
// from these same constants, so numpy reshapes the sample file to the shape the C++ side filled.
const int kColumns = benchkit::SmokeOr(64, 512);
const int kRows = benchkit::SmokeOr(64, 512);
const int kSlices = benchkit::SmokeOr(16, 400);
const int kSamples = benchkit::SmokeOr(100000, 10000000);

// numpy asks the kernel for huge pages for its large arrays, which spares the peer most of the
// address-translation misses of samples spread over 200 MB; our volume gets the same pages, so
// that the ratio compares the sampling and not the page size.
template <typename T>
struct HugePageAllocator {
    using value_type = T;
    static constexpr std::size_t kPage = std::size_t{2} << 20;
    HugePageAllocator() = default;
    // Containers rebind an allocator to other element types, and this conversion makes that
    // possible. There is no state to carry over.
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(std::size_t count)
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so the byte count is
        // rounded up to whole 2 MiB pages. The short pass's 64 x 64 x 16 shorts, 131072 bytes,
        // become one page of 2097152; the full volume's 209715200 bytes are exactly 100 pages
        // already.
        const std::size_t bytes = (count * sizeof(T) + kPage - 1) / kPage * kPage;
        void* memory = std::aligned_alloc(kPage, bytes);
        if (memory == nullptr)
            throw std::bad_alloc();
        // The advice comes before the first write, because the vector's resize touches the memory
        // next and page faults settle the page size. The result is ignored: if the kernel
        // declines, the memory still works with ordinary pages.
        madvise(memory, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }
    // With no state, memory taken through one instance can be released through any other, so
    // containers may hand buffers over instead of copying elements.
    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const HugePageAllocator<U>&) const { return false; }
};

// A smooth field with noise, as a CT's values run.
class BenchVolume {
public:
    BenchVolume()
    {
        // The fixed seed gives the same volume in every run, so timings of separate runs compare
        // like with like.
        std::mt19937 random(5);
        samples.resize(static_cast<size_t>(kColumns) * kRows * kSlices);
        size_t i = 0;
        // x runs fastest, then y, then z, which is the order numpy's reshape(slices, rows,
        // columns) reads. The wave gives at most 800 either way, the slope up to 2 x 399 and the
        // noise -32 to 31, so values stay within -832 to 1629, inside the range declared to
        // SetSamples.
        for (int z = 0; z < kSlices; ++z)
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x)
                    samples[i++] = static_cast<short>(800 * std::sin(x / 9.0) * std::cos(y / 13.0) + 2 * z +
                                                      static_cast<int>(random() % 64) - 32);
        std::vector<long long> offsets;
        // Offsets are in bytes from the first sample, two bytes a value: in the full volume slice
        // 1 starts at 524288. 2LL keeps the product in 64 bits.
        for (int k = 0; k < kSlices; ++k)
            offsets.push_back(2LL * kColumns * kRows * k);
        volume.SetSamples(reinterpret_cast<const unsigned char*>(samples.data()), kColumns, kRows, 2, -1024, 3071,
                          std::move(offsets));
    }
    void Write(const std::string& path) const
    {
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before a peer starts. The bytes go out in the host's order, and the peers read them as
        // little-endian 16-bit values.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    // Declared before the volume, so it is destroyed after it. It must not be resized once
    // SetSamples has been given its address.
    std::vector<short, HugePageAllocator<short>> samples;
    CVVolumeData volume;
};

BenchVolume& SharedVolume()
{
    // Built on the first call and shared by all benchmarks here. They call it before their timed
    // loops, so filling the volume is not measured.
    static BenchVolume volume;
    return volume;
}

// The point i of the sample runs, computed the same way by the peer: the samples of rays of 128
// steps of one voxel along one oblique direction, as a ray caster takes them, from starts spread
// by golden-ratio steps, wrapped into the volume's cells.
constexpr int kRaySteps = 128;
// The result lies from 0.5 up to extent - 1.5, so both neighbours of a point exist on each axis.
// With extent 512 and the x constants, i = 130 is step 2 of ray 1: f is 0.618, start 315.197, two
// steps add 1.14, and the coordinate is 316.837.
double PointCoordinate(long long i, double spread, double direction, int extent)
{
    // The integer division gives all 128 steps of a ray the same start; the remainder below moves
    // along it.
    const double f = static_cast<double>(i / kRaySteps) * spread;
    const double start = (f - std::floor(f)) * (extent - 2);
    return 0.5 + std::fmod(start + static_cast<double>(i % kRaySteps) * direction, extent - 2.0);
}
constexpr double kStepX = 0.6180339887498949, kStepY = 0.7548776662466927, kStepZ = 0.5698402909980532;
// The squares add up to 0.3249 + 0.1444 + 0.5294 = 0.9987, so one step is almost exactly one voxel
// long.
constexpr double kRayX = 0.57, kRayY = 0.38, kRayZ = 0.7276;

// The sampling routines over the volume's samples, without a view or a render thread.
class SamplingRenderer : public CV3DRenderer {
public:
    // Fills the inherited fields from the volume's view instead of going through a rendering pass.
    // Only the pointer to the samples is taken, so the volume must outlive the renderer, and its
    // samples must be 16-bit for the cast to hold.
    explicit SamplingRenderer(CVVolumeData& volume) : CV3DRenderer(0, 1)
    {
        const VOLUME_SAMPLE_VIEW view = volume.GetSampleView();
        m_raw = reinterpret_cast<const short*>(view.samples);
        m_xTable = view.x;
        m_yTable = view.y;
        m_zTable = view.z;
        m_volX = view.columns;
        m_volY = view.rows;
        m_slices = view.slices;
    }
    // These overrides do nothing, since the benchmark calls GetTLSample directly and runs no pass.
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    int PrepareRendering() override { return 0; }
    int ArrangeRendering() override { return 0; }
    int CleanUPRendering() override { return 0; }
    int RenderOneSegment(int, int) override { return 0; }
};

void BM_Blocks_Corbant(benchmark::State& state)
{
    BenchVolume& shared = SharedVolume();
    for (auto _ : state) {
        // A new object each time, so no iteration can reuse the blocks of the one before. Its
        // construction and destruction are part of the measured time.
        CVBlockData blocks;
        if (blocks.Initialize(&shared.volume) != 2) {
            state.SkipWithError("no blocks were made");
            return;
        }
        benchmark::DoNotOptimize(blocks.GetBlocks());
    }
}
// UseRealTime adds "/real_time" to the benchmark's name, and main looks the result up under that
// full name.
BENCHMARK(BM_Blocks_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Blocks_Numpy(benchmark::State& state)
{
    const benchkit::ScratchFolder folder("bench-volume-blocks");
    const std::string samples = (folder.path() / "volume.i16").string();
    SharedVolume().Write(samples);
    const std::string script = (folder.path() / "blocks_peer.py").string();
    // Minimum and maximum can be folded one axis at a time: three passes over 5 values give the
    // same result as one over 5 x 5 x 5 = 125 voxels. For an axis of 64 there are 16 blocks: 15
    // from the first 60 voxels, the last from voxels 60 to 63, and nxt adds voxels 4, 8 up to 60
    // and then 63 again. The file is read before the clock starts.
    std::ofstream(script) << "import sys, time\n"
                             "import numpy as np\n"
                             "def fold(v, reduce):\n"
                             "    # Along each axis in turn: block b takes voxels 4b .. 4b + 4, the last\n"
                             "    # block's fifth repeating the edge.\n"
                             "    for axis in range(3):\n"
                             "        v = np.moveaxis(v, axis, 0)\n"
                             "        blocks = (v.shape[0] + 3) // 4\n"
                             "        whole = v[:blocks * 4 - 4].reshape((blocks - 1, 4) + v.shape[1:])\n"
                             "        first = np.concatenate([reduce.reduce(whole, axis=1), reduce.reduce(v[blocks * 4 - 4:], axis=0)[None]])\n"
                             "        nxt = np.concatenate([v[4::4], v[-1:]])[:blocks]\n"
                             "        v = np.moveaxis(reduce(first, nxt), 0, axis)\n"
                             "    return v\n"
                             "v = np.fromfile(sys.argv[1], dtype='<i2').reshape("
                          << kSlices << ", " << kRows << ", " << kColumns
                          << ")\n"
                             "start = time.perf_counter()\n"
                             "fold(v, np.minimum)\n"
                             "fold(v, np.maximum)\n"
                             "print(time.perf_counter() - start)\n";
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + script + "' '" + samples + "'", "numpy did not run");
}
BENCHMARK(BM_Blocks_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Samples_Corbant(benchmark::State& state)
{
    SamplingRenderer renderer(SharedVolume().volume);
    // All points are worked out ahead, so the timed loop holds only the sampling. Each takes four
    // floats: a lane left at 0, then z, y and x.
    std::vector<float> lanes(static_cast<size_t>(kSamples) * 4);
    for (long long i = 0; i < kSamples; ++i) {
        float* p = &lanes[static_cast<size_t>(i) * 4];
        p[0] = 0.0f;
        p[1] = static_cast<float>(PointCoordinate(i, kStepZ, kRayZ, kSlices));
        p[2] = static_cast<float>(PointCoordinate(i, kStepY, kRayY, kRows));
        // Rounding to float matches the peer's astype(np.float32), so both sides sample the same
        // positions.
        p[3] = static_cast<float>(PointCoordinate(i, kStepX, kRayX, kColumns));
    }
    for (auto _ : state) {
        // 64 bits, because 10^7 samples averaging only 215 would already overflow an int. Handing
        // the sum to DoNotOptimize keeps the calls from being dropped as unused.
        long long sum = 0;
        for (int i = 0; i < kSamples; ++i)
            sum += renderer.GetTLSample(&lanes[static_cast<size_t>(i) * 4]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Samples_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Samples_Scipy(benchmark::State& state)
{
    const benchkit::ScratchFolder folder("bench-volume-samples");
    const std::string samples = (folder.path() / "volume.i16").string();
    SharedVolume().Write(samples);
    const std::string script = (folder.path() / "samples_peer.py").string();
    std::ofstream script_out(script);
    // 17 digits bring a double back exactly. At the default 6, kStepX would be written as
    // 0.618034, and by the last of the 78125 rays the start would be off by about 0.45 voxels in
    // x.
    script_out.precision(17);
    // The script's axis() repeats PointCoordinate step for step, so a change to one needs the same
    // change in the other. The points are stacked z, y, x to follow the array's axes.
    script_out << "import sys, time\n"
                  "import numpy as np\n"
                  "from scipy.ndimage import map_coordinates\n"
                  "v = np.fromfile(sys.argv[1], dtype='<i2').reshape("
               << kSlices << ", " << kRows << ", " << kColumns << ")\n"
               << "i = np.arange(" << kSamples << ", dtype=np.float64)\n"
               << "def axis(spread, direction, extent):\n"
                  "    f = np.floor_divide(i, " << kRaySteps << ") * spread\n"
                  "    start = (f - np.floor(f)) * (extent - 2)\n"
                  "    return (0.5 + np.fmod(start + np.mod(i, " << kRaySteps << ") * direction, extent - 2.0)).astype(np.float32)\n"
               << "points = np.stack([axis(" << kStepZ << ", " << kRayZ << ", " << kSlices << "), axis(" << kStepY << ", "
               << kRayY << ", " << kRows << "), axis(" << kStepX << ", " << kRayX << ", " << kColumns
               << ")])\n"
                  "start = time.perf_counter()\n"
                  "map_coordinates(v, points, order=1, output=np.int32)\n"
                  "print(time.perf_counter() - start)\n";
    // The stream is still in scope when the peer runs, so it is closed here to get the buffered
    // text onto disk.
    script_out.close();
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + script + "' '" + samples + "'", "scipy did not run");
}
BENCHMARK(BM_Samples_Scipy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string size = std::to_string(kColumns) + " x " + std::to_string(kRows) + " x " + std::to_string(kSlices);
    // The names must match the registered benchmarks with their time suffixes. The limits are
    // texts for the report: the exit status stays 0 whatever the ratios are.
    reporter.printRatio("block ranges of " + size, "Corbant / numpy", "BM_Blocks_Corbant/real_time",
                        "BM_Blocks_Numpy/manual_time", "at most 1");
    reporter.printRatio(std::to_string(kSamples) + " trilinear samples of " + size, "Corbant / scipy",
                        "BM_Samples_Corbant/real_time", "BM_Samples_Scipy/manual_time", "at most 0.5");
    benchmark::Shutdown();
    return 0;
}
