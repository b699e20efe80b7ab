// One 12-lead page (grid with its dots, 12 traces of 5000 samples) drawn by the page view into a
// screen-size memory context, beside a plain reference that draws the same lines and dots into
// an image buffer with its own line loop.
#include "waveform/HeavyEcgPeak.h"

#include "common/PeakMemory.h"
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"

#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/JqEcgView.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The bitmap, the view's client rectangle and the reference buffer all take this size, so both
// sides cover the same pixel area.
constexpr int kScreenWidth = 1920, kScreenHeight = 1200;

// ready stays false when the script fails or the document does not open; both page benchmarks test
// it and skip with an error instead of drawing.
struct Fixture {
    benchkit::ScratchFolder folder{"bench-waveform"};
    CJqEcgDoc doc;
    CJqEcgView view;
    CDC dc;
    CBitmap bitmap;
    bool ready = false;

    Fixture()
    {
        const std::string command = std::string("/usr/bin/python3 '") + KESTRIN_FIXTURE_SCRIPT + "' '" +
                                    folder.path().string() + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        ready = doc.OnOpenDocument((folder.path() / "ecg12.dcm").wstring().c_str()) == TRUE;
        view.SetDocument(&doc);
        dc.CreateCompatibleDC(nullptr);
        // 32 bits per pixel, like the reference buffer's uint32_t pixels.
        bitmap.CreateBitmap(kScreenWidth, kScreenHeight, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
    }
};

Fixture& Shared()
{
    // Built on the first call and kept, so the script runs and the file opens once, outside the
    // timed loops, however often a benchmark function is entered.
    static Fixture fixture;
    return fixture;
}

// The reference: DDA lines and single pixels into a plain buffer.
struct Buffer {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);
    // Clips by dropping the pixel: the page reaches x 2770 and y 1950, beyond the 1920 by 1200
    // buffer.
    void Set(int x, int y, std::uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight)
            pixels[static_cast<size_t>(y) * kScreenWidth + x] = c;
    }
    // Takes one step per pixel of the longer axis and leaves out the end point, which the next
    // segment draws. From (150,100) to (151,103) n is 3 and the pixels are (150,100), (150,101)
    // and (150,102). Equal end points give n = 0, so the loop and its division never run.
    void Line(int x0, int y0, int x1, int y1, std::uint32_t c)
    {
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i < n; ++i)
            Set(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, c);
    }
};

void BM_Page_View(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.ready) {
        state.SkipWithError("no waveform fixture");
        return;
    }
    const RECT client{0, 0, kScreenWidth, kScreenHeight};
    for (auto _ : state)
        f.view.OnDraw(&f.dc, client, false);
}
BENCHMARK(BM_Page_View)->Unit(benchmark::kMillisecond);

void BM_Page_Reference(benchmark::State& state)
{
    Fixture& f = Shared();
    if (!f.ready) {
        state.SkipWithError("no waveform fixture");
        return;
    }
    Buffer buffer;
    for (auto _ : state) {
        std::fill(buffer.pixels.begin(), buffer.pixels.end(), 0u);
        for (int i = 0; i <= 36; ++i)
            buffer.Line(150, 150 + 50 * i, 2770, 150 + 50 * i, 0x003F00);
        for (int i = 0; i <= 52; ++i)
            buffer.Line(150 + 50 * i, 150, 150 + 50 * i, 1950, 0x003F00);
        // Dots stand every 10 pixels, except in rows or columns that fall on a 50-pixel grid line:
        // x = 160 is kept, x = 200 is skipped.
        for (int x = 160; x <= 2770; x += 10)
            for (int y = 160; y <= 1950; y += 10)
                if ((x - 150) % 50 && (y - 150) % 50)
                    buffer.Set(x, y, 0x003F00);
        for (int c = 0; c < 12; ++c) {
            // The loops below rely on the fixture having 12 channels of at least 5000 samples
            // each.
            const short* samples = f.doc.GetSamples(c);
            // Baselines are 150 pixels apart: 250 for channel 0, 400 for channel 1, 1900 for
            // channel 11, where Set clips.
            const int base = 150 + (c + 1) * 150 - 50;
            double x = 150;
            int px = 150, py = base;
            for (int k = 0; k < 5000; ++k) {
                // Two samples share a pixel column, so 5000 samples span 2500 pixels. A positive
                // sample goes up: 1000 is 50 pixels above the baseline.
                x += 0.5;
                const int nx = static_cast<int>(x), ny = static_cast<int>(base - samples[k] * 0.05);
                buffer.Line(px, py, nx, ny, 0x3FFF3F);
                px = nx;
                py = ny;
            }
        }
        benchmark::DoNotOptimize(buffer.pixels.data());
    }
}
BENCHMARK(BM_Page_Reference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Comes before Initialize, since the child's arguments are not benchmark flags and would be
    // rejected as unrecognized.
    if (int status = 0; RunHeavyEcgPeakChild(argc, argv, status))
        return status;
    benchkit::StartPeakLauncher();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("12-lead page", "view / plain buffer", "BM_Page_View", "BM_Page_Reference",
                        "within 2, under 10 ms");
    // Indexed by the benchmarks' argument, so the order must follow HeavyEcgKind.
    const char* heavy[] = {"an ECG of a hundred thousand tiny elements, read and listed",
                           "an ECG of a million tiny elements, read and listed",
                           "an ECG nested a thousand levels deep, refused",
                           "an ECG of a million tiny elements under 20,000 creators, read and listed",
                           "an ECG of two million public elements in one item, read and listed"};
    for (int kind = 0; kind < 5; ++kind) {
        const std::string arg = "/" + std::to_string(kind);
        // Names must match the registered ones: kind 2 compares BM_HeavyEcg_WaveformViewer/2 with
        // BM_HeavyEcg_Dcmdump/2/manual_time, the suffix coming from UseManualTime.
        reporter.printRatio(heavy[kind], "waveform viewer / dcmdump", "BM_HeavyEcg_WaveformViewer" + arg,
                            "BM_HeavyEcg_Dcmdump" + arg + "/manual_time", "aim: under 3");
    }
    // Must follow the run, which fills in the peaks; a kind that was filtered out or failed gets
    // no line.
    PrintHeavyEcgPeaks();
    benchmark::Shutdown();
    return 0;
}
