// Two passes over a 512 x 512 x 300 CT volume that the 3D views make: the volume-of-interest mask
// of an oblique slab, built anew after each move of the slab, beside numpy building the same bits
// (the row crossings of the two planes, packed with packbits); and the histogram of the volume's
// values behind the transfer-function editor, beside numpy.bincount of the same samples. numpy
// runs in one Python process and only its loops are timed.
#include "common/RatioReporter.h"
#include "common/TimedPeer.h"
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/render3d/VParamCrop.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataSeriesInfo.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Both widths are multiples of 8, so each mask row fills whole bytes and the peer's 8 * (X // 8)
// leaves out no column.
const int kColumns = benchkit::SmokeOr(64, 512);
const int kRows = benchkit::SmokeOr(64, 512);
const int kSlices = benchkit::SmokeOr(16, 300);
// Each iteration moves the slab this many times, so that no mask is served from the cache.
constexpr int kMoves = 4;

// SetParam and GetParam take the 64-bit ids that GenID makes, not bare numbers, so each parameter
// number below passes through here.
std::uint64_t CropId(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

// A crop parameter over a volume whose samples are never read: the mask needs only its size.
class SizedVolumeCrop : public CVParamCrop {
public:
    SizedVolumeCrop(int columns, int rows, int slices) : CVParamCrop(nullptr)
    {
        // Every slice starts at offset 0, on the single byte m_sample, which spares the 78643200
        // bytes a full volume of 8-bit samples would take. Nothing that reads samples may
        // therefore be run on this volume.
        std::vector<long long> offsets(static_cast<size_t>(slices), 0);
        m_volume.SetSamples(&m_sample, columns, rows, 1, 0, 1, std::move(offsets));
        int on = 1;
        // Comes after SetSamples, so a call that asks for the volume through GetVolumeData already
        // finds its size.
        SetParam(CropId(30004), &on, nullptr);
    }

protected:
    CVVolumeData* GetVolumeData() const override { return &m_volume; }

private:
    // Mutable because the const GetVolumeData hands out a non-const pointer to it.
    mutable CVVolumeData m_volume;
    unsigned char m_sample = 0;
};

// The planes are in fractions of the volume's size. On the row through the centre they cross x at
// 0.55 and 0.35 for move 0, which is columns 179 up to but not including 281 of 512. Each move
// shifts the slab by 0.01, about 5 columns. The numpy script repeats these numbers as literals, so
// both must change together.
CVPlane SlabPlane(int side, int move)
{
    const double shift = 0.01 * move;
    return side == 0 ? CVPlane(0.6, 0.3, 0.2, 0.55 + shift, 0.5, 0.5) : CVPlane(-0.6, -0.3, -0.2, 0.35 + shift, 0.5, 0.5);
}

void BM_CropMask_Corbant(benchmark::State& state)
{
    SizedVolumeCrop crop(kColumns, kRows, kSlices);
    for (auto _ : state) {
        // Move 0 of one iteration follows move 3 of the last, so two masks in a row never have the
        // same planes.
        for (int move = 0; move < kMoves; ++move) {
            CVPlane planes[2] = {SlabPlane(0, move), SlabPlane(1, move)};
            crop.SetParam(CropId(30005), planes, nullptr);
            unsigned char* mask = nullptr;
            // The mask is reached through a pointer that the crop fills in, and 2 is the result
            // that counts as success. The pointer is not freed here, nor used after the next
            // SetParam.
            if (crop.GetParam(CropId(30010), &mask, nullptr) != 2 || mask == nullptr) {
                state.SkipWithError("no mask was made");
                return;
            }
            // Reads one byte from the middle of the mask, so that the work has a visible result.
            benchmark::DoNotOptimize(mask[crop.GetMaskSize() / 2]);
            crop.SetParam(CropId(30010), nullptr, nullptr);
        }
    }
}
BENCHMARK(BM_CropMask_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string WriteNumpyPeer(const benchkit::ScratchFolder& folder)
{
    const std::string script = (folder.path() / "crop_peer.py").string();
    // For each row the script solves both plane equations for x, orders the two crossings and sets
    // the bits from start up to but not including end. At y = z = 0 and move 0 the crossings are
    // 0.767 and 0.967, so columns 392 to 493 of 512 are set. The full mask packs 78643200 bits
    // into 9830400 bytes.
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
    const benchkit::ScratchFolder folder("bench-crop-mask");
    // The script makes all kMoves masks in its one timed stretch, as one iteration of the Corbant
    // loop does, so the two times cover the same work.
    const std::string command = "/usr/bin/python3 '" + WriteNumpyPeer(folder) + "'";
    benchkit::RunTimedPeer(state, command, "numpy did not run");
}
BENCHMARK(BM_CropMask_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime();

// A CT volume object over random Hounsfield values the benchmark holds.
class SampledVolumeObject : public CVVolumeObject {
public:
    SampledVolumeObject() : CVVolumeObject(nullptr)
    {
        // The modality is set before the volume is made, as the volume is given this series.
        m_series.SetModality(L"CT");
        m_volume = std::make_unique<CVVolumeData>(nullptr, &m_series, 0);
        std::mt19937 random(11);
        m_samples.resize(static_cast<size_t>(kColumns) * kRows * kSlices);
        // The cast to int comes before the subtraction, as the generator's unsigned result could
        // not go below zero. Values run from 0 - 1024 = -1024 to 4095 - 1024 = 3071.
        for (short& sample : m_samples)
            sample = static_cast<short>(static_cast<int>(random() % 4096) - 1024);
        // Pins both ends of the declared range, so they occur whatever the generator gives. The
        // check after the histogram loop relies on the first: bin 0 must count at least this
        // sample.
        m_samples[0] = -1024;
        m_samples[1] = 3071;
        std::vector<long long> offsets;
        for (int k = 0; k < kSlices; ++k)
            offsets.push_back(2LL * kColumns * kRows * k);
        m_volume->SetSamples(reinterpret_cast<const unsigned char*>(m_samples.data()), kColumns, kRows, 2, -1024, 3071,
                             std::move(offsets));
    }
    // The base class was constructed with nullptr, so the volume is supplied through this
    // override. It stays owned by this object.
    CVVolumeData* GetVolumeData() const override { return m_volume.get(); }
    const std::vector<short>& Samples() const { return m_samples; }

private:
    // Declared before the volume, which is given its address, so the series is destroyed after it.
    CVDataSeriesInfo m_series;
    std::unique_ptr<CVVolumeData> m_volume;
    std::vector<short> m_samples;
};

SampledVolumeObject& SharedVolume()
{
    // One object serves both histogram benchmarks, so numpy counts exactly the samples the Corbant
    // side counts.
    static SampledVolumeObject volume;
    return volume;
}

void BM_Histogram_Corbant(benchmark::State& state)
{
    SampledVolumeObject& volume = SharedVolume();
    // The order matters: the parameter set is asked for only once Reset has succeeded, and it is
    // dereferenced below without another check.
    if (volume.Reset(0) != 2 || volume.GetOTFParamSet() == nullptr) {
        state.SkipWithError("the volume's functions were not made");
        return;
    }
    CVOTFParamSet& set = *volume.GetOTFParamSet();
    for (auto _ : state) {
        set.MakeHistogram();
        benchmark::DoNotOptimize(set.GetHistogram().data());
    }
    // The values -1024 to 3071 need 3071 + 1024 + 1 = 4096 bins. Checking after the loop keeps the
    // test out of the measured time, and a failure marks the run as an error rather than reporting
    // the speed of a wrong result.
    if (set.GetHistogram().size() != 4096 || set.GetHistogram()[0] < 1)
        state.SkipWithError("the histogram does not count the volume");
}
BENCHMARK(BM_Histogram_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Histogram_Numpy(benchmark::State& state)
{
    const benchkit::ScratchFolder folder("bench-histogram");
    const std::string samples = (folder.path() / "volume.i16").string();
    const std::vector<short>& values = SharedVolume().Samples();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the peer opens it.
    std::ofstream(samples, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(short)));
    const std::string script = (folder.path() / "histogram_peer.py").string();
    // bincount takes no negative values, so 1024 is added: -1024 falls in bin 0 and 3071 in bin
    // 4095. The widening and the shift are timed with the count, while reading the file is not.
    std::ofstream(script) << "import sys, time\n"
                             "import numpy as np\n"
                             "samples = np.fromfile(sys.argv[1], dtype='<i2')\n"
                             "start = time.perf_counter()\n"
                             "np.bincount(samples.astype(np.int32) + 1024, minlength=4096)\n"
                             "print(time.perf_counter() - start)\n";
    const std::string command = "/usr/bin/python3 '" + script + "' '" + samples + "'";
    benchkit::RunTimedPeer(state, command, "numpy did not run");
}
BENCHMARK(BM_Histogram_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each pair is looked up by the registered name plus "/real_time" or "/manual_time", so
    // renaming a benchmark or changing its clock means changing the text here too.
    reporter.printRatio(std::to_string(kMoves) + " masks of " + std::to_string(kColumns) + " x " + std::to_string(kRows) +
                            " x " + std::to_string(kSlices),
                        "Corbant / numpy", "BM_CropMask_Corbant/real_time", "BM_CropMask_Numpy/manual_time",
                        "at most 0.33");
    reporter.printRatio("histogram of " + std::to_string(kColumns) + " x " + std::to_string(kRows) + " x " +
                            std::to_string(kSlices) + " 16-bit values",
                        "Corbant / numpy.bincount", "BM_Histogram_Corbant/real_time", "BM_Histogram_Numpy/manual_time",
                        "at most 0.67");
    benchmark::Shutdown();
    return 0;
}
