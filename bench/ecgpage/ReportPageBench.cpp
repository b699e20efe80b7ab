// A 12-lead, 10-second report page (ECG paper and twelve traces) drawn by the report page into
// a 24-bit picture at 4 pixels per millimetre, beside the same twelve polylines of every
// sample drawn straight through the drawing layer into the same picture.
#include "common/RatioReporter.h"

#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage.h"
#include "ecg/VyxREWave.h"

#include "ui/GdiPlus.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kLeads = 12;
constexpr int kSamples = 5000;  // 10 s at 500 samples per second

// The waves are declared before the page, and members are destroyed in reverse order, so the page
// and its objects go while the waves they were handed as raw pointers still stand.
struct Fixture {
    std::vector<std::unique_ptr<VyxREWave>> leads;
    VyxREPage page{1, Gdiplus::UnitMillimeter, 297, 210};
    // The page's 297 x 210 mm at 4 pixels per millimetre: 1188 x 840. The drawing area in
    // BM_ReportPage repeats these numbers and has to change with them.
    Gdiplus::Bitmap bitmap{1188, 840, Gdiplus::PixelFormat24bppRGB};
    std::vector<std::vector<Gdiplus::PointF>> polylines;

    Fixture()
    {
        page.AddObject(new VyxREOBJ_Grid(Gdiplus::UnitMillimeter, 10, 10, 277, 190, &page));
        for (int lead = 0; lead < kLeads; ++lead) {
            auto wave = std::make_unique<VyxREWave>();
            wave->AllocWaveEx(static_cast<VYX_ECG_LEAD>(lead), 500, 5, 10);
            std::vector<Gdiplus::PointF> line;
            // The same height as the wave object's 20 + 15 * lead millimetres below, in pixels: 80
            // for the first lead, 740 for the last, inside the 840 of the picture.
            const float baseline = 4.0f * (20 + 15 * lead);
            for (int i = 0; i < kSamples; ++i) {
                // A beat a second: a sharp spike over a slow wave, in 5 uV units.
                const double t = (i % 500) / 500.0;
                const double v = 40 * std::sin(2 * 3.14159 * t) + (t > 0.30 && t < 0.34 ? 220 : 0);
                wave->pWave[i] = static_cast<short>(v);
                // 5000 steps of 0.2 pixel span 1000 pixels, or 25 mm a second. A unit of 5 uV is
                // 0.2 pixel high, so 1 mV is 200 units, 40 pixels or 10 mm; it is subtracted
                // because y grows downwards.
                line.emplace_back(80.0f + i * 0.2f, baseline - static_cast<float>(v) * 0.2f);
            }
            auto* object = new VyxREOBJ_Wave(Gdiplus::UnitMillimeter, 20, 20 + 15 * lead, 0, 0, &page);
            object->SetWave(wave.get(), 0, 0, 0, 0);
            page.AddObject(object);
            // Moving the pointer leaves the wave itself where it is, so the address given to
            // SetWave stays good as the vector grows.
            leads.push_back(std::move(wave));
            polylines.push_back(std::move(line));
        }
    }
};

Fixture& Shared()
{
    // Built on the first call, which both benchmarks make ahead of their timed loops, so the
    // set-up is in neither figure.
    static Fixture fixture;
    return fixture;
}

void BM_ReportPage(benchmark::State& state)
{
    Fixture& f = Shared();
    Gdiplus::Graphics graphics(&f.bitmap);
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    const Gdiplus::RectF area(0, 0, 1188, 840);
    for (auto _ : state)
        f.page.Draw(&graphics, area, area, 100, 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportPage)->Unit(benchmark::kMillisecond);

void BM_TwelvePolylines(benchmark::State& state)
{
    Fixture& f = Shared();
    Gdiplus::Graphics graphics(&f.bitmap);
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1);
    // One iteration draws all twelve lines, 60,000 points, to stand against one whole page.
    for (auto _ : state)
        for (const auto& line : f.polylines)
            graphics.DrawLines(&pen, line.data(), static_cast<INT>(line.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwelvePolylines)->Unit(benchmark::kMillisecond);

}  // namespace

namespace benchglass {
void Release();  // GlassMoveBench.cpp
}  // namespace benchglass

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Does nothing if a filter left the glass benchmark out, since the holder is then empty. The
    // times printed below are already in the reporter.
    benchglass::Release();
    reporter.printRatio("12-lead report page", "page / twelve polylines", "BM_ReportPage", "BM_TwelvePolylines",
                        "under 20 ms a page");
    if (const std::optional<double> move = reporter.time("BM_Glass_Move"))
        std::printf("magnifier glass, 500 x 500 at 4 times: %.3f ms a move (aim: under 16 ms)\n", *move);
    benchmark::Shutdown();
    return 0;
}
