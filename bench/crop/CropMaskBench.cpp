// The volume-of-interest mask of an oblique slab through a 512 x 512 x 300 CT volume, built anew
// after each move of the slab, beside numpy building the same bits (the row crossings of the
// two planes, packed with packbits) in one Python process. Only the two loops are timed.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include "api/framework/VParamCrop.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VVolumeData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first value of each pair is for a smoke pass, the second for the full run. These sizes also
// go into the numpy script and the printed label, so both sides and the report agree. 64 and 512
// are multiples of eight, so a row packs into whole bytes: 512 columns give 64.
const int kColumns = benchkit::SmokeOr(64, 512);
const int kRows = benchkit::SmokeOr(64, 512);
const int kSlices = benchkit::SmokeOr(16, 300);
// Each iteration moves the slab this many times, so that no mask is served from the cache.
constexpr int kMoves = 4;

// Turns a parameter number into the id that SetParam and GetParam take.
std::uint64_t CropId(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

// A crop parameter over a volume whose samples are never read: the mask needs only its size.
class SizedVolumeCrop : public CVParamCrop {
public:
    // All slices get offset 0 and so point at the single byte m_sample. This avoids allocating 512
    // x 512 x 300, about 78.6 million, samples, but it holds only while nothing reads the voxels.
    SizedVolumeCrop(int columns, int rows, int slices) : CVParamCrop(nullptr)
    {
        std::vector<long long> offsets(static_cast<size_t>(slices), 0);
        m_volume.SetSamples(&m_sample, columns, rows, 1, 0, 1, std::move(offsets));
        int on = 1;
        SetParam(CropId(30004), &on, nullptr);
    }

protected:
    CVVolumeData* GetVolumeData() const override { return &m_volume; }

private:
    // GetVolumeData is const yet returns a non-const pointer, so this member has to be mutable.
    mutable CVVolumeData m_volume;
    unsigned char m_sample = 0;
};

// Gives the two faces of the slab as a normal and a point in coordinates from 0 to 1. The normals
// are opposite and the points lie 0.2 apart in x. Move 3 has a shift of 0.03, which puts the
// points at 0.58 and 0.38. The numpy script repeats these numbers, so a change here must be made
// there too.
CVPlane SlabPlane(int side, int move)
{
    const double shift = 0.01 * move;
    return side == 0 ? CVPlane(0.6, 0.3, 0.2, 0.55 + shift, 0.5, 0.5) : CVPlane(-0.6, -0.3, -0.2, 0.35 + shift, 0.5, 0.5);
}

void BM_CropMask_Corbant(benchmark::State& state)
{
    SizedVolumeCrop crop(kColumns, kRows, kSlices);
    for (auto _ : state) {
        for (int move = 0; move < kMoves; ++move) {
            // Neighbouring moves differ, and so do the last move of one pass and the first of the
            // next, so the planes are new each time.
            CVPlane planes[2] = {SlabPlane(0, move), SlabPlane(1, move)};
            crop.SetParam(CropId(30005), planes, nullptr);
            unsigned char* mask = nullptr;
            // Success is a return of 2 together with a non-null mask; anything else ends the
            // benchmark with an error.
            if (crop.GetParam(CropId(30010), &mask, nullptr) != 2 || mask == nullptr) {
                state.SkipWithError("no mask was made");
                return;
            }
            // Reading one byte from the middle keeps the compiler from treating the mask as
            // unused.
            benchmark::DoNotOptimize(mask[crop.GetMaskSize() / 2]);
            // Must come after the read above: once the parameter has been set to null, the pointer
            // is not used again.
            crop.SetParam(CropId(30010), nullptr, nullptr);
        }
    }
}
// Wall time is measured, so work done on other threads counts as well. It also adds /real_time to
// the result's name, which main relies on.
BENCHMARK(BM_CropMask_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes the peer script and returns its path. For each row it finds where the two planes cross x,
// sorts the crossings and sets the bits between them. In the middle row of the middle slice at
// shift 0 the crossings are 0.35 and 0.55; times 512 and truncated, they give start 179 and end
// 281, so columns 179 to 280 are set.
std::string WriteNumpyPeer(const benchkit::ScratchFolder& folder)
{
    const std::string script = (folder.path() / "crop_peer.py").string();
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before Python is started.
    std::ofstream(script) << "import sys, time\n"
                             "import numpy as np\n"
                             "X, Y, Z, moves = " << kColumns << ", " << kRows << ", " << kSlices << ", " << kMoves << "\n"
                             "def mask(shift):\n"
                             "    n0, p0 = np.array([0.6, 0.3, 0.2]), np.array([0.55 + shift, 0.5, 0.5])\n"
                             "    n1, p1 = np.array([-0.6, -0.3, -0.2]), np.array([0.35 + shift, 0.5, 0.5])\n"
                             "    c0, c1 = -float(n0 @ p0), -float(n1 @ p1)\n"
                             "    zn = (np.arange(Z) / Z)[:, None]\n"
                             "    yn = (np.arange(Y) / Y)[None, :]\n"
                             "    P = np.maximum(-(n0[1] * yn + c0 + n0[2] * zn) / n0[0], 0.0)\n"
                             "    Q = np.minimum(-(n1[1] * yn + c1 + n1[2] * zn) / n1[0], (X - 1) / X)\n"
                             "    lo, hi = np.minimum(P, Q), np.maximum(P, Q)\n"
                             "    start = np.maximum(np.trunc(lo * X), 0)\n"
                             "    end = np.minimum(np.trunc(hi * X), X)\n"
                             "    x = np.arange(8 * (X // 8))\n"
                             "    bits = (x[None, None, :] >= start[:, :, None]) & (x[None, None, :] < end[:, :, None])\n"
                             "    return np.packbits(bits, axis=-1)\n"
                             "start = time.perf_counter()\n"
                             "for move in range(moves):\n"
                             "    mask(0.01 * move)\n"
                             "print(time.perf_counter() - start)\n";
    return script;
}

void BM_CropMask_Numpy(benchmark::State& state)
{
    // Declared before the loop because every pass runs the script stored in this folder.
    const benchkit::ScratchFolder folder("bench-crop-mask");
    const std::string command = "/usr/bin/python3 '" + WriteNumpyPeer(folder) + "'";
    for (auto _ : state) {
        // pclose runs at the end of each pass and waits for Python to finish; a null pipe is never
        // closed. The script prints its one line after all moves, so a Python that stops early
        // yields no line and the benchmark is skipped.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        char line[64] = {};
        if (!pipe || std::fgets(line, sizeof(line), pipe.get()) == nullptr) {
            state.SkipWithError("numpy did not run");
            return;
        }
        // Only numpy's loop counts, not the start of Python.
        state.SetIterationTime(std::atof(line));
    }
}
// Manual time makes the seconds passed to SetIterationTime the result, and adds /manual_time to
// its name.
BENCHMARK(BM_CropMask_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The label is built from the sizes in use, so a smoke pass prints 64 x 64 x 16 and not the
    // full volume.
    reporter.printRatio(std::to_string(kMoves) + " masks of " + std::to_string(kColumns) + " x " + std::to_string(kRows) +
                            " x " + std::to_string(kSlices),
                        "Corbant / numpy", "BM_CropMask_Corbant/real_time", "BM_CropMask_Numpy/manual_time");
    benchmark::Shutdown();
    return 0;
}
