// Windowing a 512 x 512 16-bit frame into 8-bit display values: rebuilding the output table
// for a new window (as a window drag does) and mapping every pixel through it. Beside each,
// DCMTK's DicomImage windows the same values into 8-bit output.
#include "common/RatioReporter.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XWindowing.h"

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;

std::vector<WORD> Frame(int maximum)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, maximum);
    std::vector<WORD> frame(kSide * kSide);
    for (WORD& v : frame) {
        v = static_cast<WORD>(value(random));
    }
    return frame;
}

void MapFrame(const std::vector<WORD>& frame, const BYTE* table, int minimum, BYTE* out)
{
    const size_t n = frame.size();
    for (size_t i = 0; i < n; ++i) {
        out[i] = table[frame[i] - minimum];
    }
}

// One frame per iteration: new window, table copy, every pixel mapped.
void WindowFrame(benchmark::State& state)
{
    const int maximum = static_cast<int>(state.range(0));
    const std::vector<WORD> frame = Frame(maximum);
    CXWindowing windowing;
    CXGSPSInfo info;
    info.m_nBitDepth = 16;
    info.m_nWindowCenter = maximum / 2;
    info.m_nWindowWidth = maximum;
    windowing.PrepareGSPSProcessing2(&info, 0, maximum);
    int length = 0;
    int minimum = 0;
    windowing.GetValue(XWK_TABLE_LENGTH, &length, &minimum);
    std::vector<BYTE> table(static_cast<size_t>(length));
    std::vector<BYTE> out(frame.size());
    int step = 0;
    for (auto _ : state) {
        int wl[2] = {maximum / 2 + (step & 63), maximum / 2 - (step & 31)};
        ++step;
        windowing.SetValue(XWK_WINDOW_ABS, wl, nullptr);
        windowing.GetValue(XWK_OUTPUT_TABLE, table.data(), nullptr);
        MapFrame(frame, table.data(), minimum, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());  // frames
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size() * sizeof(WORD)));
}
BENCHMARK(WindowFrame)->Arg(4095)->Arg(65535)->Unit(benchmark::kMicrosecond);

// The table rebuild alone, over the full 16-bit range.
void RebuildTable(benchmark::State& state)
{
    CXWindowing windowing;
    CXGSPSInfo info;
    info.m_nBitDepth = 16;
    windowing.PrepareGSPSProcessing2(&info, -32768, 32767);
    int step = 0;
    for (auto _ : state) {
        int wl[2] = {400 + (step & 63), 40};
        ++step;
        windowing.SetValue(XWK_WINDOW_ABS, wl, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 65536);  // table entries
}
BENCHMARK(RebuildTable)->Unit(benchmark::kMicrosecond);

// A one-frame grey image of the samples, as DicomImage takes it.
std::unique_ptr<DcmDataset> Dataset(const std::vector<WORD>& samples, int columns, int rows, bool isSigned)
{
    auto dataset = std::make_unique<DcmDataset>();
    dataset->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(rows));
    dataset->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(columns));
    dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
    dataset->putAndInsertUint16(DCM_BitsStored, 16);
    dataset->putAndInsertUint16(DCM_HighBit, 15);
    dataset->putAndInsertUint16(DCM_PixelRepresentation, isSigned ? 1 : 0);
    dataset->putAndInsertUint16Array(DCM_PixelData, samples.data(), static_cast<unsigned long>(samples.size()));
    return dataset;
}

// DCMTK windows the same frame with the same moving window into 8-bit output.
void WindowFrameDcmtk(benchmark::State& state)
{
    const int maximum = static_cast<int>(state.range(0));
    const std::vector<WORD> frame = Frame(maximum);
    const std::unique_ptr<DcmDataset> dataset = Dataset(frame, kSide, kSide, false);
    DicomImage image(dataset.get(), EXS_LittleEndianExplicit);
    if (image.getStatus() != EIS_Normal) {
        state.SkipWithError("DCMTK took no image");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        image.setWindow(maximum / 2 + (step & 63), maximum / 2 - (step & 31));
        ++step;
        const void* out = image.getOutputData(8);
        if (out == nullptr) {
            state.SkipWithError("DCMTK made no output");
            break;
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());  // frames
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size() * sizeof(WORD)));
}
BENCHMARK(WindowFrameDcmtk)->Arg(4095)->Arg(65535)->Unit(benchmark::kMicrosecond);

// DCMTK windows every signed 16-bit value once (a 256 x 256 image of them): the same 65,536
// entries the table rebuild computes.
void RebuildTableDcmtk(benchmark::State& state)
{
    std::vector<WORD> values(65536);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<WORD>(i);
    const std::unique_ptr<DcmDataset> dataset = Dataset(values, 256, 256, true);
    DicomImage image(dataset.get(), EXS_LittleEndianExplicit);
    if (image.getStatus() != EIS_Normal) {
        state.SkipWithError("DCMTK took no image");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        image.setWindow(400 + (step & 63), 40);
        ++step;
        const void* out = image.getOutputData(8);
        if (out == nullptr) {
            state.SkipWithError("DCMTK made no output");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 65536);  // table entries
}
BENCHMARK(RebuildTableDcmtk)->Unit(benchmark::kMicrosecond);

}  // namespace

// The program's main: the default one's run, then each windowing figure against DCMTK's.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter(benchkit::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"/4095", "/65535"})
        reporter.printRatio(std::string("windowing a 512 x 512 frame to 8 bits, values up to ") + (arg + 1),
                            "Ostrel / DCMTK", std::string("WindowFrame") + arg, std::string("WindowFrameDcmtk") + arg);
    reporter.printRatio("the window over every 16-bit value", "Ostrel / DCMTK", "RebuildTable", "RebuildTableDcmtk");
    benchmark::Shutdown();
    return 0;
}
