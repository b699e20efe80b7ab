// Windowing a 512 x 512 16-bit frame into 8-bit display values: rebuilding the output table
// for a new window (as a window drag does) and mapping every pixel through it.
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XWindowing.h"

#include <benchmark/benchmark.h>

#include <random>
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

}  // namespace
